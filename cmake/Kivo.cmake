# Build helpers shared by every folder.

# kivo_version_marker(<target>)
# Embeds the project's four-part version in the binary in a form that platform::ReadFileVersion
# finds again in the file, the stand-in of a Windows version resource.
function(kivo_version_marker target)
  string(MAKE_C_IDENTIFIER ${target} id)
  set(version "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
  set(src ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_marker.c)
  # A program also knows its version without reading its own file (platform::OwnProgramVersion).
  get_target_property(type ${target} TYPE)
  set(own "")
  if(type STREQUAL "EXECUTABLE")
    set(own "__attribute__((visibility(\"hidden\"))) const char kivo_program_version_text[] = \"${version}\";\n")
  endif()
  file(CONFIGURE OUTPUT ${src} CONTENT
"/* generated: version marker of ${target} */
__attribute__((used, visibility(\"hidden\"))) const char kivo_version_marker_${id}[] =
    \"\\001KIVO-FILE-VERSION:${version}\\001\";
${own}")
  target_sources(${target} PRIVATE ${src})
endfunction()

# kivo_library(<target> [QT CORE|WIDGETS] [APART <sources>...])
# The settings every library target of ours takes: headers are included by their path from the
# source root ("platform/db/Database.h"), so the root is the one include folder a target publishes.
# QT: the target uses Qt (CORE: QtCore or QtGui, WIDGETS: QtWidgets): moc runs on it and the Qt
# headers most sources include are precompiled once for it. Qt-free targets get neither.
# A library compiles as unity sources of a few files each (KIVO_UNITY_LIBRARIES): the Qt headers,
# which dominate the build, are then read once a batch. APART names the sources compiled alone,
# those whose file-local names (anonymous namespaces) another source of the target uses too.
function(kivo_library target)
  cmake_parse_arguments(L "" "QT" "APART" ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    return()
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${KIVO_UNITY_LIBRARIES} UNITY_BUILD_BATCH_SIZE 8)
  if(KIVO_UNITY_LIBRARIES)
    # As for the tests: in a unity source g++ takes an included source for a header and warns about
    # its file-local types, though the unity source is one translation unit.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
  if(L_APART)
    set_source_files_properties(${L_APART} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  if(L_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    if(L_QT STREQUAL "WIDGETS")
      kivo_precompile(${target} QtWidgetsPch.h)
    else()
      kivo_precompile(${target} QtCorePch.h)
    endif()
  endif()
endfunction()

# Precompiled headers cost a few seconds per target and save that on every source of it; sources
# of C (version markers) are left alone.
function(kivo_precompile target header)
  if(KIVO_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/pch/${header}>")
  endif()
endfunction()

# kivo_add_test(<name> SOURCES ... LIBS ... [INCLUDES ...] LABEL <subsystem> [GUI] [PARSER])
# One GoogleTest executable per library target. The test main gives every test process its own
# temporary home (HOME, XDG_*, KIVO_PROGRAMDATA); GUI tests get a QApplication on the offscreen
# platform. PARSER: the tests exercise a reader of outside input (files, server answers, command
# lines, what other processes send); they carry the label "parser", and the sanitizer build builds
# and runs exactly what carries it (the target parser_tests, then ctest -L parser); a tree
# configured with KIVO_PARSER_TESTS off leaves them to it.
function(kivo_add_test name)
  cmake_parse_arguments(T "GUI;PARSER" "LABEL" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(NOT KIVO_BUILD_TESTS)
    return()
  endif()
  # Left to the sanitizer build, the target stays defined (its folder may still set its properties)
  # but is neither built with the tree nor registered with ctest.
  set(left_out OFF)
  if(T_PARSER AND NOT KIVO_PARSER_TESTS)
    set(left_out ON)
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
  else()
    add_executable(${name} ${T_SOURCES})
  endif()
  if(T_GUI)
    set(main kivo_gui_test_main)
  else()
    set(main kivo_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${main} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # A test's own code is compiled without optimisation, which takes a fifth less time; what it
  # tests is the libraries, compiled as they ship.
  target_compile_options(${name} PRIVATE -O0)
  # A test executable is compiled as a few unity sources: its files share the heavy GoogleTest and
  # Qt headers, which dominate their compile time.
  set_target_properties(${name} PROPERTIES AUTOMOC ON UNITY_BUILD ${KIVO_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 6)
  if(KIVO_UNITY_TESTS)
    # A test file included into a unity source counts as a header to g++, which then warns about
    # every fixture of an anonymous namespace; the unity source is one translation unit, so there
    # is nothing to warn about.
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
  if(T_GUI)
    kivo_precompile(${name} GuiTestPch.h)
  else()
    kivo_precompile(${name} TestPch.h)
  endif()
  if(T_INCLUDES)
    target_include_directories(${name} PRIVATE ${T_INCLUDES})
  endif()
  target_compile_definitions(${name} PRIVATE
    KIVO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KIVO_DIST_DIR="${KIVO_DIST_DIR}"
    KIVO_PROJECT_VERSION="${PROJECT_VERSION}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT T_LABEL)
    set(T_LABEL misc)
  endif()
  if(left_out)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY KIVO_TEST_EXECUTABLES ${name})

  # Listed when ctest starts, not when the executable is linked: a build never runs a test.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_FONTDIR=/usr/share/fonts/truetype"
  )
  if(T_PARSER)
    # The discovery's properties take one label; the second is set on the listed tests after it.
    set(labels ${CMAKE_CURRENT_BINARY_DIR}/${name}_parser_labels.cmake)
    file(CONFIGURE OUTPUT ${labels} @ONLY CONTENT [=[
if(@name@_TESTS)
  set_tests_properties(${@name@_TESTS} PROPERTIES LABELS "@T_LABEL@;parser")
endif()
]=])
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
    set_property(GLOBAL APPEND PROPERTY KIVO_PARSER_TARGETS ${name})
  endif()
endfunction()
