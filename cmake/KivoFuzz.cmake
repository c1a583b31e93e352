# Fuzz targets stand beside the reader each fuzzes (<folder>/fuzz/fuzz_<kind>.cpp with its corpus
# in <folder>/fuzz/corpus/<kind>) and link the library targets the build makes anyway.
#
# In every build with tests each target is linked with a small driver (platform/fuzz/FuzzReplay.cpp)
# and replays its corpus as the ctest fuzz.<kind>, labelled "parser": the normal build runs it, and
# the sanitizer build, which builds and runs what carries that label, runs it under AddressSanitizer
# and UndefinedBehaviorSanitizer. The preset "fuzz" (clang, KIVO_FUZZ) links libFuzzer instead, for
# long runs by hand (scripts/fuzz).

# kivo_fuzz_target(<kind> LIBS <targets...> [SOURCES ...] [CORPUS <folders...>] [DEFINES ...]
#                  [TIMEOUT s] [RSS_LIMIT_MB n])
# The corpus is corpus/<kind> of the calling folder; CORPUS adds further folders (another target's
# corpus), named from the source root. SOURCES: a reader that lives in a window library is compiled
# into its target alone, so that the sanitizer build need not build the windows for it.
function(kivo_fuzz_target kind)
  cmake_parse_arguments(F "" "TIMEOUT;RSS_LIMIT_MB" "LIBS;SOURCES;CORPUS;DEFINES" ${ARGN})
  if(NOT KIVO_BUILD_TESTS AND NOT KIVO_FUZZ)
    return()
  endif()
  set(target fuzz_${kind})
  # A tree that leaves the parser tests to the sanitizer build leaves the replays to it too.
  set(left_out OFF)
  if(NOT KIVO_FUZZ AND NOT KIVO_PARSER_TESTS)
    set(left_out ON)
  endif()
  if(left_out)
    add_executable(${target} EXCLUDE_FROM_ALL fuzz_${kind}.cpp ${F_SOURCES})
  else()
    add_executable(${target} fuzz_${kind}.cpp ${F_SOURCES})
  endif()
  target_link_libraries(${target} PRIVATE ${F_LIBS})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE KIVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ${F_DEFINES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  set_property(GLOBAL APPEND PROPERTY KIVO_FUZZ_TARGETS ${target})
  if(KIVO_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    return()
  endif()
  target_link_libraries(${target} PRIVATE kivo_fuzz_replay)
  if(left_out)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY KIVO_TEST_EXECUTABLES ${target})

  set(corpus "")
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${kind})
    set(corpus ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${kind})
  endif()
  foreach(dir ${F_CORPUS})
    list(APPEND corpus ${PROJECT_SOURCE_DIR}/${dir})
  endforeach()
  if(NOT F_TIMEOUT)
    set(F_TIMEOUT 10)
  endif()
  if(NOT F_RSS_LIMIT_MB)
    set(F_RSS_LIMIT_MB 2048)
  endif()
  add_test(NAME fuzz.${kind}
           COMMAND ${target} --timeout=${F_TIMEOUT} --rss-limit-mb=${F_RSS_LIMIT_MB} ${corpus})
  set_tests_properties(fuzz.${kind} PROPERTIES LABELS "fuzz;parser" ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  set_property(GLOBAL APPEND PROPERTY KIVO_PARSER_TARGETS ${target})
endfunction()
