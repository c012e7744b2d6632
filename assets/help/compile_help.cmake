# Compiles the help project in a staging folder and puts the .chm in place.
# Run with cmake -P; takes CHMCMD, SOURCE_DIR, STAGE_DIR, PROGRAM_STYLE_SHEET
# (may be empty), PROJECT_FILE and OUTPUT. A link to a topic that is not
# there fails the build, and a failed run never leaves a half-written file.

file(REMOVE_RECURSE ${STAGE_DIR})
file(MAKE_DIRECTORY ${STAGE_DIR})
file(GLOB sources ${SOURCE_DIR}/*.htm ${SOURCE_DIR}/*.css ${SOURCE_DIR}/*.png
     ${SOURCE_DIR}/*.hhc ${SOURCE_DIR}/*.hhk ${SOURCE_DIR}/*.hhp)
file(COPY ${sources} DESTINATION ${STAGE_DIR})

# The sample result page links the program's own style sheet, as a real
# result page does; the topics take only its six frequency styles, so that
# the rest of it does not restyle them.
set(stand_in ${SOURCE_DIR}/sample-styles.css)
if(PROGRAM_STYLE_SHEET AND EXISTS "${PROGRAM_STYLE_SHEET}")
    file(COPY_FILE ${PROGRAM_STYLE_SHEET} ${STAGE_DIR}/SonorixFREE.css)
else()
    file(COPY_FILE ${stand_in} ${STAGE_DIR}/SonorixFREE.css)
endif()
file(READ ${STAGE_DIR}/SonorixFREE.css program_styles)
file(READ ${stand_in} stand_in_styles)
set(frequency_styles "/* The frequency styles of the result page, taken from SonorixFREE.css. */\n")
foreach(class verycommon common somewhatcommon notcommon notindictionary link)
    # The first rule for the class alone: the screen look, before any
    # print rules.
    set(rule_pattern "\\.${class}[ \t\r\n]*\\{[^}]*\\}")
    string(REGEX MATCH "${rule_pattern}" rule "${program_styles}")
    if(NOT rule)
        string(REGEX MATCH "${rule_pattern}" rule "${stand_in_styles}")
    endif()
    string(APPEND frequency_styles "${rule}\n")
endforeach()
file(WRITE ${STAGE_DIR}/frequency-styles.css "${frequency_styles}")

execute_process(
    COMMAND ${CHMCMD} ${PROJECT_FILE}
    WORKING_DIRECTORY ${STAGE_DIR}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

string(REGEX MATCHALL "Warning:[^\n]*" warnings "${output}")
if(NOT result EQUAL 0 OR warnings)
    message(FATAL_ERROR "The help project ${SOURCE_DIR}/${PROJECT_FILE} did not compile:\n${output}")
endif()

file(STRINGS ${STAGE_DIR}/${PROJECT_FILE} compiled_line REGEX "^Compiled file=")
string(REGEX REPLACE "^Compiled file=" "" compiled "${compiled_line}")
string(STRIP "${compiled}" compiled)
if(NOT EXISTS ${STAGE_DIR}/${compiled})
    message(FATAL_ERROR "chmcmd wrote no ${compiled}:\n${output}")
endif()
file(COPY_FILE ${STAGE_DIR}/${compiled} ${OUTPUT}.part)
file(RENAME ${OUTPUT}.part ${OUTPUT})
