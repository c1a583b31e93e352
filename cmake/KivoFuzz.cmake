# The common part of the small libFuzzer projects that stand beside the readers they fuzz
# (kivo/<folder>/fuzz/): each is a clang project of its own (scripts/fuzz-corpus configures it), so
# that the main build keeps its compiler, and compiles the reader's sources directly under
# AddressSanitizer and UndefinedBehaviorSanitizer on QtCore. Include it after project().
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "the fuzz targets need clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
find_package(Qt6 REQUIRED COMPONENTS Core)

get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(kivo_fuzz_sanitize -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
# The platform's text readers that most of the readers above it use.
set(kivo_fuzz_platform_text ${root}/platform/cp1252/Cp1252.cpp ${root}/platform/CommaText.cpp
    ${root}/platform/IniFile.cpp ${root}/platform/Ansi.cpp)

# fuzz_<kind> from fuzz_<kind>.cpp of the calling folder and the given sources.
function(kivo_fuzz_target kind)
  add_executable(fuzz_${kind} fuzz_${kind}.cpp ${ARGN})
  target_include_directories(fuzz_${kind} PRIVATE ${root})
  target_compile_options(fuzz_${kind} PRIVATE ${kivo_fuzz_sanitize} -fsanitize=fuzzer-no-link -Wall -Wextra)
  target_link_libraries(fuzz_${kind} PRIVATE Qt6::Core)
  target_link_options(fuzz_${kind} PRIVATE ${kivo_fuzz_sanitize} -fsanitize=fuzzer)
endfunction()
