# Typesets the user manual with groff's PDF device. Any groff warning fails the build, so that a
# slip in the source never ships as a damaged page.
# Run as: cmake -DGROFF=<groff> -DSOURCE=<manual.ms> -DOUTPUT=<file.pdf> -P TypesetManual.cmake
get_filename_component(source_dir "${SOURCE}" DIRECTORY)
execute_process(
    COMMAND "${GROFF}" -ww -ms -t -k -Tpdf -dpaper=a4 -P-pa4 "${SOURCE}"
    WORKING_DIRECTORY "${source_dir}"
    OUTPUT_FILE "${OUTPUT}.tmp"
    ERROR_VARIABLE messages
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT messages STREQUAL "")
    file(REMOVE "${OUTPUT}.tmp")
    message(FATAL_ERROR "groff could not typeset ${SOURCE} (${result}):\n${messages}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
