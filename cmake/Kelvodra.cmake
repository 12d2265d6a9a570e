# Helpers shared by every folder of the build.
#
# kel_library(<name> [DEPS <targets>...])
#   One static library from the folder's *.cpp files, leaving out *_test.cpp
#   and main.cpp. The folder's parent of parents (the project root) is the
#   include root, so headers are included as "platform/fs/Fs.h".
#
# kel_tests(<name> [QT] [ENGINE] [THREADED <patterns>...] [DEPS <targets>...])
#   One test program <name>_tests from the folder's *_test.cpp files, with the
#   project's test main; every test is registered with CTest on its own as
#   <name>.<Suite>.<Test>. The files matching THREADED (tests that run threads
#   or processes that race) go into <name>_mt_tests instead, whose tests carry
#   the CTest label "threaded": the ThreadSanitizer build (KEL_TSAN) builds and
#   runs only those. Under KEL_SANITIZE a program is registered as a few gtest
#   shards rather than test by test. With QT the test main makes the QApplication first (offscreen platform unless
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

# The headers nearly every test file includes, compiled once per test program.
set(KEL_TEST_PCH <gtest/gtest.h> <gmock/gmock.h> <string> <vector> <map> <functional>
    <filesystem> <chrono> <cstdlib> <cstring>)
set(KEL_QTTEST_PCH <QApplication> <QTest> <QTimer> <QAction> <QCheckBox> <QComboBox>
    <QLabel> <QLineEdit> <QListWidget> <QMenu> <QPlainTextEdit> <QPushButton>
    <QTabWidget> <QToolButton> <QTreeWidget>)

# Every test program that runs threads: scripts/test --tsan builds this
# target and runs the tests labelled "threaded".
if(NOT TARGET kel_threaded_tests)
  add_custom_target(kel_threaded_tests)
endif()

function(kel_tests name)
  cmake_parse_arguments(ARG "QT;ENGINE" "" "DEPS;THREADED" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  set(threaded "")
  foreach(pattern ${ARG_THREADED})
    file(GLOB matched CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    list(APPEND threaded ${matched})
  endforeach()
  if(threaded)
    list(REMOVE_ITEM srcs ${threaded})
  endif()
  if(srcs)
    _kel_test_program(${name} ${name}_tests "${srcs}" "" ${ARGN})
  endif()
  if(threaded)
    _kel_test_program(${name} ${name}_mt_tests "${threaded}" threaded ${ARGN})
    add_dependencies(kel_threaded_tests ${name}_mt_tests)
  endif()
endfunction()

# One test program <target> from <srcs>; its tests are named <name>.<Suite>.<Test>
# whichever program holds them.
function(_kel_test_program name target srcs label)
  cmake_parse_arguments(ARG "QT;ENGINE" "" "DEPS;THREADED" ${ARGN})
  set(testmain kel_testmain)
  set(pch ${KEL_TEST_PCH})
  if(ARG_QT)
    set(testmain kel_qttestmain)
    list(APPEND pch ${KEL_QTTEST_PCH})
  endif()
  add_executable(${target} ${srcs})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} ${testmain})
  target_precompile_headers(${target} PRIVATE ${pch})
  if(KEL_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
  target_compile_definitions(${target} PRIVATE
    KEL_TESTDATA="${CMAKE_CURRENT_SOURCE_DIR}/testdata"
    KEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KEL_BINDIR="${CMAKE_BINARY_DIR}/bin"
    KEL_TESTBINDIR="${CMAKE_BINARY_DIR}/tests")
  set(props "")
  if(label)
    list(APPEND props LABELS ${label})
  endif()
  if(ARG_ENGINE AND KEL_SANITIZE)
    list(APPEND props ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  endif()
  if(KEL_SANITIZE)
    # Under the sanitizers a process costs a third of a second to start and
    # end, more than most tests: the program's tests run as a few shards, each
    # in one process (the test main still gives every test fresh settings);
    # a test that fails there runs again alone, and that result counts.
    list(LENGTH srcs files)
    math(EXPR shards "(${files} + 1) / 2")
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      set(test ${name}.shard${index}of${shards})
      if(NOT target STREQUAL "${name}_tests")
        set(test ${name}.mt.shard${index}of${shards})
      endif()
      add_test(NAME ${test} COMMAND /usr/bin/python3
        ${PROJECT_SOURCE_DIR}/shared/testing/gtest_shard.py $<TARGET_FILE:${target}> ${index} ${shards})
      set_tests_properties(${test} PROPERTIES ${props} TIMEOUT 1200)
    endforeach()
    return()
  endif()
  gtest_discover_tests(${target}
    TEST_PREFIX "${name}."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ${props})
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
