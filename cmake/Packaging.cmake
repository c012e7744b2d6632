# Installing Sonorix like any desktop program, and its Debian package.
#
# The program looks for everything it reads relative to its executable
# (it resolves its own path through /proc/self/exe, links followed), so the
# whole program folder is installed as it is built, to <prefix>/lib/sonorix,
# and the two programs are linked into <prefix>/bin:
#
#   <prefix>/bin/sonorix, sonorix-rhyme        links to ../lib/sonorix/...
#   <prefix>/lib/sonorix/                      sonorix, sonorix-rhyme,
#                                              SonorixFREE.css, noresult.html,
#                                              sonorix.chm, Bd/SonorixFREE.fdb
#   <prefix>/share/applications/sonorix.desktop
#   <prefix>/share/metainfo/com.bluefinch_sonorix.sonorix.metainfo.xml
#   <prefix>/share/icons/hicolor/NxN/apps/sonorix.png, scalable/apps/sonorix.svg
#   <prefix>/share/man/man1/sonorix.1.gz, sonorix-rhyme.1.gz
#   <prefix>/share/bash-completion/completions/sonorix-rhyme
#   <prefix>/share/doc/sonorix/                copyright, changelog.gz,
#                                              dictionary-data.md
#
# Installed for every user the folder is not writable: the program then
# writes its result page, and keeps its own copy of the dictionary, in the
# user's data folder (~/.local/share/Bluefinch/Sonorix FREE).
#
#   cmake --install build/release --prefix /usr/local
#   cpack --config build/release/CPackConfig.cmake     (sonorix_<version>_<arch>.deb)

set(SONORIX_INSTALL_FOLDER "lib/sonorix")
set(SONORIX_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")

set(sonorix_installed_programs sonorix-rhyme)
if(TARGET sonorix)
    list(PREPEND sonorix_installed_programs sonorix)
endif()
install(TARGETS ${sonorix_installed_programs} RUNTIME DESTINATION ${SONORIX_INSTALL_FOLDER})

install(FILES
        "${SONORIX_PROGRAM_DIR}/SonorixFREE.css"
        "${SONORIX_PROGRAM_DIR}/noresult.html"
    DESTINATION ${SONORIX_INSTALL_FOLDER})
if(SONORIX_HELP_FILE)
    install(FILES "${SONORIX_HELP_FILE}" DESTINATION ${SONORIX_INSTALL_FOLDER})
endif()
if(SONORIX_BUILD_DATA)
    # Readable by all; written by nobody once installed (the engine makes
    # its files readable by owner and group only).
    install(FILES "${SONORIX_PROGRAM_DIR}/Bd/SonorixFREE.fdb"
        DESTINATION ${SONORIX_INSTALL_FOLDER}/Bd
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

# The links in bin/, made at install time so that --prefix and DESTDIR hold.
foreach(program ${sonorix_installed_programs})
    install(CODE "
        set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
        file(REMOVE \"\${link}\")
        file(CREATE_LINK \"../${SONORIX_INSTALL_FOLDER}/${program}\" \"\${link}\" SYMBOLIC)
        message(STATUS \"Installing: \${link} -> ../${SONORIX_INSTALL_FOLDER}/${program}\")
    ")
endforeach()

# The changelog's latest entry and the metainfo's latest release are this
# version: a package whose own history names another one is refused.
file(STRINGS "${SONORIX_PACKAGING_DIR}/changelog" sonorix_changelog_top LIMIT_COUNT 1)
file(READ "${SONORIX_PACKAGING_DIR}/com.bluefinch_sonorix.sonorix.metainfo.xml" sonorix_metainfo)
string(REGEX MATCH "<release version=\"([^\"]*)\"" sonorix_release "${sonorix_metainfo}")
set(sonorix_release "${CMAKE_MATCH_1}")
if(NOT sonorix_changelog_top MATCHES "^sonorix \\(${PROJECT_VERSION}\\) "
   OR NOT sonorix_release STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "packaging/changelog and the metainfo's first release must be version ${PROJECT_VERSION}")
endif()

# Manual pages and the changelog go compressed as Debian wants them: gzip
# at its best, without a name or a time stamp.
find_program(SONORIX_GZIP gzip REQUIRED)
set(sonorix_compressed "${PROJECT_BINARY_DIR}/packaging")
set(sonorix_manual_pages sonorix-rhyme.1)
if(TARGET sonorix)
    list(APPEND sonorix_manual_pages sonorix.1)
endif()
set(sonorix_compressed_files)
foreach(source man/sonorix-rhyme.1 man/sonorix.1 changelog)
    get_filename_component(name "${source}" NAME)
    add_custom_command(OUTPUT "${sonorix_compressed}/${name}.gz"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${sonorix_compressed}"
        COMMAND sh -c "'${SONORIX_GZIP}' -9n -c '${SONORIX_PACKAGING_DIR}/${source}' > '${sonorix_compressed}/${name}.gz'"
        DEPENDS "${SONORIX_PACKAGING_DIR}/${source}"
        VERBATIM)
    list(APPEND sonorix_compressed_files "${sonorix_compressed}/${name}.gz")
endforeach()
add_custom_target(sonorix_package_documents ALL DEPENDS ${sonorix_compressed_files})
foreach(page ${sonorix_manual_pages})
    install(FILES "${sonorix_compressed}/${page}.gz" DESTINATION share/man/man1)
endforeach()
install(FILES "${SONORIX_PACKAGING_DIR}/bash-completion/sonorix-rhyme"
    DESTINATION share/bash-completion/completions)

if(TARGET sonorix)
    install(FILES "${SONORIX_PACKAGING_DIR}/sonorix.desktop" DESTINATION share/applications)
    install(FILES "${SONORIX_PACKAGING_DIR}/com.bluefinch_sonorix.sonorix.metainfo.xml" DESTINATION share/metainfo)
    foreach(size 16 32 48 64 128 256)
        install(FILES "${PROJECT_SOURCE_DIR}/assets/icons/sonorix-${size}.png"
            DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME sonorix.png)
    endforeach()
    install(FILES "${PROJECT_SOURCE_DIR}/assets/icons/sonorix.svg" DESTINATION share/icons/hicolor/scalable/apps)
endif()
install(FILES "${SONORIX_PACKAGING_DIR}/copyright" "${sonorix_compressed}/changelog.gz"
    DESTINATION share/doc/sonorix)
install(FILES "${PROJECT_SOURCE_DIR}/data/README.md" DESTINATION share/doc/sonorix
    RENAME dictionary-data.md)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sonorix)
set(CPACK_PACKAGE_VENDOR "Bluefinch")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Sonorix maintainers <maintainers@bluefinch-sonorix.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rhyming dictionary for writers, poets and songwriters")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Sonorix FREE Edition looks a word up by its pronunciation and lists every
word that rhymes with it, grouped by syllable count and styled by how common
each word is, followed by the idioms, phrases and proverbs that rhyme.

The package holds the desktop program, the command-line companion
sonorix-rhyme for the terminal and the editor, the dictionary and the help.")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.bluefinch-sonorix.com/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries the programs link come from dpkg-shlibdeps; the embedded
# engine, a plug-in that the client library loads, and its configuration
# are not linked and are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "firebird3.0-server-core, firebird3.0-common")
include(CPack)
