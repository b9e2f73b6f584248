# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX threads flavour,
# which has std::thread and std::mutex). Qt for Windows is the one scripts/windows/qt.sh
# builds (or STELLARO_QT_WINDOWS, a prefix of one); Qt's tools (moc, rcc, uic) are the
# host's, of the same version.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)

# Qt for Windows, when this file builds the game (not while it builds Qt itself).
set(_qt "$ENV{STELLARO_QT_WINDOWS}")
if(NOT _qt AND NOT STELLARO_BUILDING_QT)
    execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/qt.sh --prefix
        OUTPUT_VARIABLE _qt OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(_qt)
    list(PREPEND CMAKE_FIND_ROOT_PATH "${_qt}")
    set(STELLARO_QT_WINDOWS "${_qt}" CACHE PATH "The Qt for Windows the game is built with")
endif()

# The tests' programs run under Wine.
find_program(STELLARO_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(STELLARO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${STELLARO_WINE})
endif()
