# sonorix_add_dictionary(<target> SOURCES <folder> OUTPUT <file.fdb>)
#
# Adds a custom target, part of ALL, that builds a dictionary database from
# a folder holding pronunciations.tsv, frequency.tsv and idioms.tsv. The
# database is rebuilt when one of those files or the builder changes. The
# builder's engine keeps its files in a cache folder of the build tree, not
# in the cache of the user building (each new dictionary is a new file with
# engine files of its own).
function(sonorix_add_dictionary target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SOURCES;OUTPUT" "")
    if(NOT ARG_SOURCES OR NOT ARG_OUTPUT)
        message(FATAL_ERROR "sonorix_add_dictionary(${target}) needs SOURCES and OUTPUT")
    endif()
    get_filename_component(sources "${ARG_SOURCES}" ABSOLUTE)
    get_filename_component(output "${ARG_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    add_custom_command(
        OUTPUT "${output}"
        COMMAND ${CMAKE_COMMAND} -E env "XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/build-cache"
                $<TARGET_FILE:sonorix-build-dictionary> "${sources}" "${output}"
        DEPENDS sonorix-build-dictionary
                "${sources}/pronunciations.tsv" "${sources}/frequency.tsv" "${sources}/idioms.tsv"
        COMMENT "Building dictionary ${output}"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS "${output}")
endfunction()
