# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the POSIX threads flavour,
# which has std::thread and std::mutex). Qt for Windows is found through STELLARO_QT_WINDOWS
# (the prefix scripts/windows/qt.sh prints); Qt's own tools (moc, rcc, uic) are the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${_triplet})
if(DEFINED ENV{STELLARO_QT_WINDOWS})
    list(PREPEND CMAKE_FIND_ROOT_PATH "$ENV{STELLARO_QT_WINDOWS}")
    list(APPEND CMAKE_PREFIX_PATH "$ENV{STELLARO_QT_WINDOWS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
# Run the tests' programs under Wine when CMake or CTest needs to.
find_program(STELLARO_WINE wine64 wine)
if(STELLARO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${STELLARO_WINE})
endif()
