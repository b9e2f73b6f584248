# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed layout and the Debian package.
#   bin/stellaro, bin/stellaro-check
#   share/stellaro/Files/*        (the program finds them from <prefix>/bin)
#   share/applications, share/metainfo, share/icons/hicolor: the desktop integration
include(GNUInstallDirs)

set(STELLARO_APP_ID "org.stellaro.Stellaro")
set(STELLARO_PACKAGE_CONTACT "Stellaro <info@stellaro.example>" CACHE STRING "Maintainer of the Debian package")

# The modes of what is installed are written out, not left to the builder's umask: under
# umask 000 every folder came out writable by everyone, the data folder included.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(STELLARO_PROGRAM_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(STELLARO_FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(TARGETS stellaro stellaro-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    PERMISSIONS ${STELLARO_PROGRAM_PERMISSIONS})
# The program looks for its data at <exe>/../share/stellaro: a fixed place, not DATADIR.
# DATA_FILES is the list the build stages beside the executable (Record.dat left out).
install(FILES ${DATA_FILES} DESTINATION share/stellaro/Files PERMISSIONS ${STELLARO_FILE_PERMISSIONS})

install(FILES packaging/${STELLARO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    PERMISSIONS ${STELLARO_FILE_PERMISSIONS})
configure_file(packaging/${STELLARO_APP_ID}.metainfo.xml.in
    ${CMAKE_CURRENT_BINARY_DIR}/packaging/${STELLARO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/${STELLARO_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo PERMISSIONS ${STELLARO_FILE_PERMISSIONS})
foreach(size 16 22 32 48 64 128 256)
    install(FILES assets/rendered/icon_${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${STELLARO_APP_ID}.png
        PERMISSIONS ${STELLARO_FILE_PERMISSIONS})
endforeach()
install(FILES assets/rendered/stellaro.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${STELLARO_APP_ID}.svg
    PERMISSIONS ${STELLARO_FILE_PERMISSIONS})

# cpack -G DEB: the dependencies on libraries come from dpkg-shlibdeps; the fonts the
# windows are drawn in and Qt's Italian translations are loaded at run time, so they
# are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME stellaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Stellaro")
set(CPACK_PACKAGE_CONTACT "${STELLARO_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Il quiz sul Vangelo")
set(CPACK_PACKAGE_DESCRIPTION
    "Stellaro is a quiz game on the Gospel with an Italian interface: ten questions a game, three answers each, an explanation after every answer, a stored record and four question sets in rotation.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${STELLARO_WEB_HOST}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-comic-neue, fonts-liberation2, fonts-lato, fonts-dejavu-core, qt6-translations-l10n")
# The sounds go to ALSA's default device; on a desktop its sound server's ALSA plugin
# routes them there (every desktop with a sound server has one of these).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2-plugins | pipewire-alsa")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/PackageModes.cmake)
include(CPack)
