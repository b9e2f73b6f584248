# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows copy of the game, as a player downloads it:
#   Stellaro.exe, Files\*                       the game and its data, side by side
#   Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll     the Qt it is built with, and of Qt's plugins
#   platforms\, imageformats\, styles\          only those it loads
#   translations\qtbase_it.qm                   Qt's own texts (Sì, No) in Italian
#   libgcc_s_seh-1.dll, libstdc++-6.dll,        the MinGW-w64 runtime
#   libwinpthread-1.dll
#   qt.conf                                     where Qt finds its plugins and translations
#   licenses\                                   the game's licence, Qt's, and where Qt's source is
# `cmake --build --preset windows --target windows_packages` makes from it a portable zip
# and an installer (NSIS) in the build folder.
set(_qt "${STELLARO_QT_WINDOWS}")
if(NOT _qt)
    get_target_property(_qtcore Qt6::Core IMPORTED_LOCATION_RELEASE)
    get_filename_component(_qt "${_qtcore}/../.." ABSOLUTE)
endif()

install(TARGETS stellaro RUNTIME DESTINATION .)
install(FILES ${DATA_FILES} DESTINATION Files)
install(FILES "${_qt}/bin/Qt6Core.dll" "${_qt}/bin/Qt6Gui.dll" "${_qt}/bin/Qt6Widgets.dll" DESTINATION .)
install(FILES "${_qt}/plugins/platforms/qwindows.dll" DESTINATION platforms)
install(FILES "${_qt}/plugins/imageformats/qjpeg.dll" "${_qt}/plugins/imageformats/qico.dll"
    DESTINATION imageformats)
install(FILES "${_qt}/plugins/styles/qwindowsvistastyle.dll" DESTINATION styles)
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
        message(FATAL_ERROR "The MinGW runtime library ${dll} was not found")
    endif()
    get_filename_component(_path "${_path}" REALPATH)
    install(FILES "${_path}" DESTINATION .)
endforeach()
install(FILES "${_qt}/translations/qtbase_it.qm" DESTINATION translations)
install(FILES packaging/windows/qt.conf DESTINATION .)
install(FILES LICENSE DESTINATION licenses RENAME Stellaro-GPL-3.0-or-later.txt)
install(FILES "${_qt}/source/LGPL-3.0-only.txt" "${_qt}/source/GPL-3.0-only.txt"
    "${_qt}/source/GPL-2.0-only.txt" DESTINATION licenses/Qt)
file(GLOB _dsc "${_qt}/source/qt6-base_*.dsc")
string(REGEX REPLACE ".*/qt6-base_(.*)\\.dsc$" "\\1" STELLARO_QT_PACKAGE_VERSION "${_dsc}")
configure_file(packaging/windows/Qt-source.txt.in ${CMAKE_CURRENT_BINARY_DIR}/packaging/Qt-source.txt @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/Qt-source.txt DESTINATION licenses/Qt
    RENAME README.txt)

# The portable zip and the installer, from a copy installed into the build folder.
set(STELLARO_WINDOWS_PACKAGE_NAME "Stellaro-${PROJECT_VERSION}-windows-x64")
configure_file(packaging/windows/stellaro.nsi.in ${CMAKE_CURRENT_BINARY_DIR}/packaging/stellaro.nsi @ONLY)
add_custom_target(windows_packages
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
        -DSTAGE=${CMAKE_BINARY_DIR}/stage/Stellaro
        -DNAME=${STELLARO_WINDOWS_PACKAGE_NAME}
        -DNSI=${CMAKE_CURRENT_BINARY_DIR}/packaging/stellaro.nsi
        -DSTRIP=${CMAKE_STRIP}
        -P ${PROJECT_SOURCE_DIR}/packaging/windows/package.cmake
    DEPENDS stellaro stellaro_data
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "The portable zip and the installer for Windows"
    VERBATIM)
