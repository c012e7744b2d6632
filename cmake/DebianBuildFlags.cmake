# Hardened builds as Debian makes them: the compiler and linker flags that
# dpkg-buildflags gives with every hardening feature on (fortified
# functions, stack protector, read-only relocations, immediate binding).
# Only for optimised native builds: fortification needs optimisation, and
# the sanitizer and Windows builds have flags of their own. Included before
# any target is made, so that every program and library gets them.
option(SONORIX_DEBIAN_BUILD_FLAGS "Build with the hardening flags of dpkg-buildflags" ON)
find_program(SONORIX_DPKG_BUILDFLAGS dpkg-buildflags)
if(SONORIX_DEBIAN_BUILD_FLAGS AND SONORIX_DPKG_BUILDFLAGS AND NOT CMAKE_CROSSCOMPILING
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${SONORIX_DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
            COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        # The build type chooses the optimisation and the debug information.
        list(FILTER flags EXCLUDE REGEX "^-(O[0-9sg]?|g)$")
        set(sonorix_deb_${kind} ${flags})
    endforeach()
    add_compile_options(${sonorix_deb_CPPFLAGS})
    foreach(flag ${sonorix_deb_CFLAGS})
        add_compile_options($<$<COMPILE_LANGUAGE:C>:${flag}>)
    endforeach()
    foreach(flag ${sonorix_deb_CXXFLAGS})
        add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${flag}>)
    endforeach()
    add_link_options(${sonorix_deb_LDFLAGS})
    message(STATUS "Hardening flags from dpkg-buildflags: ${sonorix_deb_CPPFLAGS} ${sonorix_deb_CXXFLAGS} ${sonorix_deb_LDFLAGS}")
endif()
