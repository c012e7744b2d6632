# sonorix_add_test: the one way to add a test program and its CTest entry.
#
#   sonorix_add_test(<name>
#       [SOURCES <file>...]          default: <name>.cpp
#       [LIBRARIES <target>...]      linked privately, beside the test kit
#                                    (tests/kit, linked always)
#       [DEFINITIONS <NAME=value>...]
#       [DEPENDS <target>...]        built before the test
#       [LABELS <label>...]          see CONTRIBUTING.md for the labels
#       [TIMEOUT <seconds>]
#       [RESOURCE_LOCK <name>...]
#       [ENVIRONMENT <VAR=value>...]
#       [ARGS <argument>...]         on the test's command line
#       [QT]                         a Qt program: meta-object compiler on,
#                                    no display needed (offscreen)
#       [WEBENGINE]                  QT, and the program makes WebEngine views:
#                                    sandbox off (the suite may run as root),
#                                    label `webengine`
#       [NO_TEST])                   build the program, add no CTest entry
#
# A test without QT or WEBENGINE is plain C++: the meta-object compiler
# stays off for it.
function(sonorix_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "QT;WEBENGINE;NO_TEST" "TIMEOUT"
        "SOURCES;LIBRARIES;DEFINITIONS;DEPENDS;LABELS;RESOURCE_LOCK;ENVIRONMENT;ARGS")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "sonorix_add_test(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_SOURCES)
        set(ARG_SOURCES ${name}.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} sonorix_test_kit)
    if(ARG_DEFINITIONS)
        target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    endif()
    if(ARG_DEPENDS)
        add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    set(environment ${ARG_ENVIRONMENT})
    set(labels ${ARG_LABELS})
    if(ARG_WEBENGINE)
        set(ARG_QT TRUE)
        list(APPEND environment "QTWEBENGINE_DISABLE_SANDBOX=1")
        list(APPEND labels webengine)
    endif()
    if(ARG_QT)
        list(APPEND environment "QT_QPA_PLATFORM=offscreen")
    else()
        set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    endif()
    if(ARG_NO_TEST)
        return()
    endif()
    add_test(NAME ${name} COMMAND ${name} ${ARG_ARGS})
    if(labels)
        set_tests_properties(${name} PROPERTIES LABELS "${labels}")
    endif()
    if(environment)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    endif()
    if(ARG_TIMEOUT)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
    if(ARG_RESOURCE_LOCK)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    endif()
endfunction()
