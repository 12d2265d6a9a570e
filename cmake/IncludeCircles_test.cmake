# Run as a test: the configure-time include check refuses a circle planted in
# a scratch tree, accepts it once listed as known, and refuses a second one,
# and one that a header declaring another unit's function closes.
#   cmake -DSCRATCH=<empty folder> -P IncludeCircles_test.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(WRITE ${SCRATCH}/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)
project(Scratch NONE)
include(${CMAKE_CURRENT_LIST_DIR}/IncludeCircles.cmake)
kel_check_include_circles(\${PROJECT_SOURCE_DIR} \${PROJECT_SOURCE_DIR}/known)
")
file(WRITE ${SCRATCH}/known "# none yet\n")
# lib/Feed.cpp -> lib/Queue.h, lib/Queue.h -> lib/Feed.h; lib/Plain.h, tests and
# build trees do not count.
file(WRITE ${SCRATCH}/lib/Feed.h "struct Feed {};\n")
file(WRITE ${SCRATCH}/lib/Feed.cpp "#include \"lib/Feed.h\"\n#include \"lib/Queue.h\"\n")
file(WRITE ${SCRATCH}/lib/Queue.h "#include \"lib/Feed.h\"\n#include \"lib/Plain.h\"\n")
file(WRITE ${SCRATCH}/lib/Plain.h "#include <string>\n")
file(WRITE ${SCRATCH}/lib/Plain_test.cpp "#include \"lib/Feed.h\"\n")
file(WRITE ${SCRATCH}/lib/Plain.cpp "#include \"lib/Plain.h\"\n")

function(configure expect)
  file(REMOVE_RECURSE ${SCRATCH}/build)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SCRATCH} -B ${SCRATCH}/build
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(expect STREQUAL "refused" AND rc EQUAL 0)
    message(FATAL_ERROR "the circle was not refused:\n${out}${err}")
  endif()
  if(expect STREQUAL "accepted" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "the configure failed:\n${out}${err}")
  endif()
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

configure(refused)
if(NOT out MATCHES "NEW: lib/Feed lib/Queue" OR NOT out MATCHES "lib/Queue.h:1")
  message(FATAL_ERROR "the refusal names neither the circle nor its include:\n${out}")
endif()
if(out MATCHES "Plain")
  message(FATAL_ERROR "a unit outside the circle was named:\n${out}")
endif()

file(WRITE ${SCRATCH}/known "file lib/Feed lib/Queue\n")
configure(accepted)
if(NOT out MATCHES "include circle known: lib/Feed lib/Queue")
  message(FATAL_ERROR "the known circle was not listed:\n${out}")
endif()

# A second circle, lib/Plain <-> other/Hop, and with it one between folders.
file(WRITE ${SCRATCH}/lib/Plain.cpp "#include \"lib/Plain.h\"\n#include \"other/Hop.h\"\n")
file(WRITE ${SCRATCH}/other/Hop.h "#include \"lib/Plain.h\"\n")
configure(refused)
if(NOT out MATCHES "NEW: lib/Plain other/Hop" OR NOT out MATCHES "NEW: lib other")
  message(FATAL_ERROR "the second circle was not refused:\n${out}")
endif()

# Broken again, the known line is reported as gone.
file(WRITE ${SCRATCH}/lib/Queue.h "struct Feed;\n")
file(WRITE ${SCRATCH}/lib/Plain.cpp "#include \"lib/Plain.h\"\n")
configure(accepted)
if(NOT out MATCHES "gone [^\n]*file lib/Feed lib/Queue")
  message(FATAL_ERROR "the broken circle was not reported as gone:\n${out}")
endif()

# A header that declares functions other units define hides the arrows of the
# calls made through it: quill/Hooks.h declares q::WriteLabel (quill/Label.cpp)
# for quill/Preview.cpp, whose header quill/Label.cpp includes. The check
# itself is run on this tree (a configure adds nothing to what it shows).
function(check expect)
  execute_process(COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/../scripts/include-circles ${SCRATCH}/quill
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(expect STREQUAL "refused" AND rc EQUAL 0 OR expect STREQUAL "accepted" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "expected ${expect}, the check gave ${rc}:\n${out}${err}")
  endif()
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()
file(WRITE ${SCRATCH}/quill/quill/Label.h "namespace q {\nbool WriteLabel(int item);\n}\n")
file(WRITE ${SCRATCH}/quill/quill/Label.cpp "#include \"quill/Label.h\"
#include \"quill/Preview.h\"
namespace q {
namespace {
bool Tidy(int item) { return item != 0; }
}
bool WriteLabel(int item) { return Shown(item) && Tidy(item); }
}
")
file(WRITE ${SCRATCH}/quill/quill/Preview.h "namespace q {
bool Shown(int item);
// The labels: bool WriteLabel(int item);
bool Tidy(int item);
}
namespace view {
bool WriteLabel(int item);
}
")
file(WRITE ${SCRATCH}/quill/quill/Preview.cpp "#include \"quill/Preview.h\"
#include \"quill/Hooks.h\"
namespace q {
bool Shown(int item) { return item > 0; }
bool Write(int item) { return WriteLabel(item); }
}
")
file(WRITE ${SCRATCH}/quill/quill/Hooks.h "#pragma once\nnamespace q {\nbool WriteLabel(int item);\n}\n")
check(refused)
if(NOT out MATCHES "  quill/Hooks quill/Label quill/Preview\n"
   OR NOT out MATCHES "quill/Hooks -> quill/Label  \\(quill/Hooks.h:3 declares q::WriteLabel\\)")
  message(FATAL_ERROR "the declaration of another unit's function was not refused:\n${out}")
endif()

# The dispatch in a unit above the writers: no circle. The comment, the
# function of another namespace and the one of an unnamed namespace in
# quill/Preview.h and quill/Label.cpp draw no arrow.
file(REMOVE ${SCRATCH}/quill/quill/Hooks.h)
file(WRITE ${SCRATCH}/quill/quill/Preview.cpp "#include \"quill/Preview.h\"
namespace q {
bool Shown(int item) { return item > 0; }
}
")
file(WRITE ${SCRATCH}/quill/quill/Dispatch.cpp "#include \"quill/Label.h\"
#include \"quill/Preview.h\"
namespace q {
bool Write(int item) { return WriteLabel(item); }
}
")
check(accepted)
