# Typesets the user manual with groff's PDF device. Any groff warning fails the build, so that a
# slip in the source never ships as a damaged page.
# Run as: cmake -DGROFF=<groff> -DSOURCE=<manual.ms> -DOUTPUT=<file.pdf> [-DPANEL_PICTURE=<panel.pdf>]
#         -P TypesetManual.cmake
# PANEL_PICTURE: the panel's PDF image; the source shows it only when given (string panel-picture,
# found by groff's PDF device in the picture's folder).
get_filename_component(source_dir "${SOURCE}" DIRECTORY)
set(picture_args)
if(PANEL_PICTURE)
    get_filename_component(picture_dir "${PANEL_PICTURE}" DIRECTORY)
    get_filename_component(picture_name "${PANEL_PICTURE}" NAME)
    set(picture_args -I "${picture_dir}" -dpanel-picture=${picture_name})
endif()
execute_process(
    COMMAND "${GROFF}" -ww -ms -t -k -Tpdf -dpaper=a4 -P-pa4 ${picture_args} "${SOURCE}"
    WORKING_DIRECTORY "${source_dir}"
    OUTPUT_FILE "${OUTPUT}.tmp"
    ERROR_VARIABLE messages
    RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT messages STREQUAL "")
    file(REMOVE "${OUTPUT}.tmp")
    message(FATAL_ERROR "groff could not typeset ${SOURCE} (${result}):\n${messages}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
