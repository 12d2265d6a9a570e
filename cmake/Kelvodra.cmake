# Helpers shared by every folder of the build.
#
# kel_library(<name> [DEPS <targets>...])
#   One static library from the folder's *.cpp files, leaving out *_test.cpp
#   and main.cpp. The folder's parent of parents (the project root) is the
#   include root, so headers are included as "platform/fs/Fs.h".
#
# kel_tests(<name> [QT] [WHOLE] [ENGINE] [THREADED <patterns>...] [DEPS <targets>...])
#   One test program <name>_tests from the folder's *_test.cpp files, with the
#   project's test main; every test is registered with CTest on its own as
#   <name>.<Suite>.<Test>. The files matching THREADED (tests that run threads
#   or processes that race) go into <name>_mt_tests instead, whose tests carry
#   the CTest label "threaded": the ThreadSanitizer build (KEL_TSAN) builds and
#   runs only those. Under KEL_SANITIZE a program is registered as a few gtest
#   shards rather than test by test. With QT the test main makes the QApplication first (offscreen platform unless
#   QT_QPA_PLATFORM says otherwise), for tests that drive windows. WHOLE marks
#   a program of window tests that must also pass as one process, as the
#   program they test opens and closes its windows all day: the plain build
#   registers it once more as <name>.whole (every test, no filter), and the
#   sanitizer build runs only that, never one of its tests alone. ENGINE marks
#   a program that starts the embedded Firebird engine: in the sanitizer build
#   it runs without LeakSanitizer, whose stop-the-world tracer crashes on the
#   engine's threads at exit (AddressSanitizer and UBSan still check it).
#
# kel_program(<Name> [DEPS <targets>...])
#   The program build/bin/<Name> from the folder's main.cpp.
#
# kel_look_program(<Name> <source> [DEPS <targets>...])
#   A window-drawing program for scripts/look: build/look-bin/<Name>, built
#   only when asked for by name (or by the target "looks"), never shipped.

function(kel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "(_test|/main)\\.cpp$")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY KEL_LIBRARIES ${name})
endfunction()

# Precompiled headers, each compiled once for the whole build and reused by
# every target of its kind (a target whose flags differ from its PCH's
# compiles the headers as text, as without one): the test programs without
# Qt, those with Qt, and the libraries that use Qt (kel_use_pch at the end
# of the top-level CMakeLists.txt).
set(KEL_STD_PCH <string> <vector> <map> <set> <memory> <functional> <algorithm>)
set(KEL_QT_PCH <QApplication> <QWidget> <QDialog> <QMainWindow> <QLabel> <QLineEdit>
    <QPushButton> <QToolButton> <QCheckBox> <QRadioButton> <QButtonGroup> <QComboBox>
    <QSpinBox> <QListWidget> <QTreeWidget> <QPlainTextEdit> <QTabWidget> <QGroupBox>
    <QMenu> <QMenuBar> <QStatusBar> <QAction> <QTimer> <QVBoxLayout> <QHBoxLayout>
    <QGridLayout> <QFormLayout> <QKeyEvent> <QCloseEvent>)
set(KEL_TEST_PCH <gtest/gtest.h> <gmock/gmock.h> <filesystem> <chrono> <cstdlib> <cstring>)
set(kel_pch_stub ${CMAKE_BINARY_DIR}/kel_pch_stub.cpp)
if(NOT EXISTS ${kel_pch_stub})
  file(WRITE ${kel_pch_stub} "int main() { return 0; }\n")
endif()
if(NOT TARGET kel_pch_test)
  add_executable(kel_pch_test EXCLUDE_FROM_ALL ${kel_pch_stub})
  target_link_libraries(kel_pch_test PRIVATE GTest::gtest GTest::gmock)
  target_precompile_headers(kel_pch_test PRIVATE ${KEL_STD_PCH} ${KEL_TEST_PCH})
  # Without Qt's test headers: they depend on macros that name each test
  # program's own folders.
  add_executable(kel_pch_qttest EXCLUDE_FROM_ALL ${kel_pch_stub})
  target_link_libraries(kel_pch_qttest PRIVATE GTest::gtest GTest::gmock Qt6::Widgets)
  target_compile_definitions(kel_pch_qttest PRIVATE QT_TESTLIB_LIB)
  target_precompile_headers(kel_pch_qttest PRIVATE ${KEL_STD_PCH} ${KEL_TEST_PCH} ${KEL_QT_PCH})
  add_library(kel_pch_qt STATIC EXCLUDE_FROM_ALL ${kel_pch_stub})
  target_link_libraries(kel_pch_qt PRIVATE Qt6::Widgets)
  target_precompile_headers(kel_pch_qt PRIVATE ${KEL_STD_PCH} ${KEL_QT_PCH})
  # The stubs are linked once; they stay out of build/bin, which holds the
  # shipped programs only.
  set_target_properties(kel_pch_test kel_pch_qttest PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pch)
endif()

# Every library kel_library made, for kel_use_pch.
set_property(GLOBAL PROPERTY KEL_LIBRARIES "")

# Whether `target` links Qt, itself or through the targets it links.
function(_kel_links_qt target out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    return()
  endif()
  get_target_property(libs ${target} LINK_LIBRARIES)
  foreach(lib ${libs})
    if(lib MATCHES "^Qt6::")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    _kel_links_qt(${lib} sub)
    if(sub)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Gives every library that uses Qt the shared Qt headers, once every
# library is known.
function(kel_use_pch)
  get_property(libs GLOBAL PROPERTY KEL_LIBRARIES)
  foreach(lib ${libs})
    _kel_links_qt(${lib} qt)
    if(qt)
      target_precompile_headers(${lib} REUSE_FROM kel_pch_qt)
    endif()
  endforeach()
endfunction()

# Every test program that runs threads: scripts/test --tsan builds this
# target and runs the tests labelled "threaded".
if(NOT TARGET kel_threaded_tests)
  add_custom_target(kel_threaded_tests)
endif()

function(kel_tests name)
  cmake_parse_arguments(ARG "QT;WHOLE;ENGINE" "" "DEPS;THREADED" ${ARGN})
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
  cmake_parse_arguments(ARG "QT;WHOLE;ENGINE" "" "DEPS;THREADED" ${ARGN})
  set(testmain kel_testmain)
  set(pch kel_pch_test)
  if(ARG_QT)
    set(testmain kel_qttestmain)
    set(pch kel_pch_qttest)
  endif()
  add_executable(${target} ${srcs})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} ${testmain})
  target_precompile_headers(${target} REUSE_FROM ${pch})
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
  if(ARG_WHOLE)
    # The whole program in one process, its tests in their order: a test
    # that passes alone but fails beside the others is a fault to mend.
    set(test ${name}.whole)
    if(NOT target STREQUAL "${name}_tests")
      set(test ${name}.mt.whole)
    endif()
    add_test(NAME ${test} COMMAND $<TARGET_FILE:${target}>)
    if(KEL_SANITIZE)
      set_tests_properties(${test} PROPERTIES ${props} TIMEOUT 2400)
      return()
    endif()
    set_tests_properties(${test} PROPERTIES ${props} TIMEOUT 900)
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

# The window-drawing programs: outside "all" and "programs", in a folder of
# their own so that nothing that installs build/bin picks them up.
if(NOT TARGET looks)
  add_custom_target(looks)
endif()

function(kel_look_program name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/look-bin)
  add_dependencies(looks ${name})
endfunction()
