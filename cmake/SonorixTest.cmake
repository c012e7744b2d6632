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
#       [WEBENGINE]                  QT, and the program (or a child it
#                                    starts) runs WebEngine: sandbox off (the
#                                    suite may run as root), label `webengine`
#       [NO_TEST])                   build the program, add no CTest entry
#
# A test without QT or WEBENGINE is plain C++: the meta-object compiler
# stays off for it.
#
# SONORIX_WEBENGINE_ENVIRONMENT is what every test that runs WebEngine (in
# its own process or in a child) needs. Under the address sanitizer two
# checks are off for them, and only for them: the new/delete size check,
# because the web engine inside Qt WebEngine (not built with the sanitizer)
# frees objects with a sized delete of another size at the first page; and
# the leak check, because the web engine's threads and the graphics modules
# unloaded at exit keep allocations the checker cannot name or suppress.
# Memory errors and undefined behaviour are still caught in them; every
# other test keeps both checks.
set(SONORIX_WEBENGINE_ENVIRONMENT "QTWEBENGINE_DISABLE_SANDBOX=1")

# SONORIX_TEST_CACHE_ENVIRONMENT gives every test one cache folder of the
# build tree instead of the cache of the user running the tests: the
# engine's per-user root and lock folder, and the engine files it keeps
# there for each database opened (2 MB each, for 30 days), stay out of the
# developer's own. A test that sets XDG_CACHE_HOME itself keeps its own.
set(SONORIX_TEST_CACHE_ENVIRONMENT "XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-cache")
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=[^ ]*address")
    list(APPEND SONORIX_WEBENGINE_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0")
endif()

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
    if(NOT environment MATCHES "XDG_CACHE_HOME=")
        list(APPEND environment ${SONORIX_TEST_CACHE_ENVIRONMENT})
    endif()
    set(labels ${ARG_LABELS})
    if(ARG_WEBENGINE)
        set(ARG_QT TRUE)
        list(APPEND environment ${SONORIX_WEBENGINE_ENVIRONMENT})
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
