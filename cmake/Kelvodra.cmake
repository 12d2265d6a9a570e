# Helpers shared by every folder of the build.
#
# kel_library(<name> [DEPS <targets>...])
#   One static library from the folder's *.cpp files, leaving out *_test.cpp
#   and main.cpp. The folder's parent of parents (the project root) is the
#   include root, so headers are included as "platform/fs/Fs.h".
#
# kel_tests(<name> [QT] [ENGINE] [DEPS <targets>...])
#   One test program <name>_tests from the folder's *_test.cpp files, with the
#   project's test main; every test is registered with CTest on its own. With
#   QT the test main makes the QApplication first (offscreen platform unless
#   QT_QPA_PLATFORM says otherwise), for tests that drive windows. ENGINE marks
#   a program that starts the embedded Firebird engine: in the sanitizer build
#   it runs without LeakSanitizer, whose stop-the-world tracer crashes on the
#   engine's threads at exit (AddressSanitizer and UBSan still check it).
#
# kel_program(<Name> [DEPS <targets>...])
#   The program build/bin/<Name> from the folder's main.cpp.

function(kel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "(_test|/main)\\.cpp$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

function(kel_tests name)
  cmake_parse_arguments(ARG "QT;ENGINE" "" "DEPS" ${ARGN})
  set(testmain kel_testmain)
  if(ARG_QT)
    set(testmain kel_qttestmain)
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  set_target_properties(${name}_tests PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARG_DEPS} ${testmain})
  target_compile_definitions(${name}_tests PRIVATE
    KEL_TESTDATA="${CMAKE_CURRENT_SOURCE_DIR}/testdata"
    KEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KEL_BINDIR="${CMAKE_BINARY_DIR}/bin"
    KEL_TESTBINDIR="${CMAKE_BINARY_DIR}/tests")
  set(props TIMEOUT 300)
  if(ARG_ENGINE AND KEL_SANITIZE)
    list(APPEND props ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  endif()
  gtest_discover_tests(${name}_tests
    TEST_PREFIX "${name}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()

# The target "programs" builds every program (not the tests): what
# scripts/run installs.
if(NOT TARGET programs)
  add_custom_target(programs)
endif()

function(kel_program name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  add_dependencies(programs ${name})
endfunction()
