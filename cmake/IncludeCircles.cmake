# kel_check_include_circles(<root> <known>)
#   Refuses the configure when the #include arrows of the tree under <root>
#   close a circle, between units (a .h with its .cpp) or between folders,
#   that does not lie within a circle listed in <known> (see
#   scripts/include-circles). A file that declares a function another unit
#   defines counts as including that unit. The known circles are listed as
#   the configure goes on; a change of <known> configures again.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KEL_INCLUDE_CIRCLES ${CMAKE_CURRENT_LIST_DIR}/../scripts/include-circles)

function(kel_check_include_circles root known)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${known})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${KEL_INCLUDE_CIRCLES} --known ${known} ${root}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR " An #include closes a new circle (break it: move the code or the"
      " declaration to the unit it belongs to, or declare a class ahead; a function of"
      " another unit is called through that unit's own header):\n${out}${err}")
  endif()
  string(REGEX MATCHALL "(known|gone)[^\n]*" lines "${out}")
  foreach(line IN LISTS lines)
    message(STATUS "include circle ${line}")
  endforeach()
endfunction()
