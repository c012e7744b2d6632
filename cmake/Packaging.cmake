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
#   <prefix>/share/icons/hicolor/NxN/apps/sonorix.png
#   <prefix>/share/doc/sonorix/                copyright, dictionary-data.md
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

if(TARGET sonorix)
    install(FILES "${SONORIX_PACKAGING_DIR}/sonorix.desktop" DESTINATION share/applications)
    foreach(size 16 32 48 64 128 256)
        install(FILES "${PROJECT_SOURCE_DIR}/assets/icons/sonorix-${size}.png"
            DESTINATION share/icons/hicolor/${size}x${size}/apps
            RENAME sonorix.png)
    endforeach()
endif()
install(FILES "${SONORIX_PACKAGING_DIR}/copyright" DESTINATION share/doc/sonorix)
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
