# Run as a test: the frame's test program holds none of the entry designer's
# code (the designer links the frame, never the reverse), while it does hold
# the frame's own placeholder entry window.
#   cmake -DPROGRAM=<kel_frame_tests> -P NoDesigner.cmake
execute_process(COMMAND nm -C "${PROGRAM}" OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM}")
endif()
if(NOT symbols MATCHES "TEntryHolder::")
  message(FATAL_ERROR "${PROGRAM} holds no symbols of the frame's placeholder window")
endif()
string(REGEX MATCHALL "(TFormMake|TDesignerPort|TEntryDoc|TPropertyPanel|TPanelProperty)::[A-Za-z_]+" found "${symbols}")
if(found)
  list(REMOVE_DUPLICATES found)
  message(FATAL_ERROR "${PROGRAM} links code of the entry designer: ${found}")
endif()
