# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the portable zip and the installer from a copy of the game installed afresh.
#   cmake -DBUILD_DIR=... -DSTAGE=.../Stellaro -DNAME=... -DNSI=... -DSTRIP=... -P package.cmake
file(REMOVE_RECURSE "${STAGE}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${STAGE}"
    OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "installing into ${STAGE} failed")
endif()

# Symbols are of no use to a player: the MinGW runtime alone carries 20 MB of them.
file(GLOB_RECURSE binaries "${STAGE}/*.exe" "${STAGE}/*.dll")
foreach(b IN LISTS binaries)
    execute_process(COMMAND "${STRIP}" --strip-unneeded "${b}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "stripping ${b} failed")
    endif()
endforeach()

# The zip holds one folder, Stellaro, to unpack anywhere and play from.
get_filename_component(parent "${STAGE}" DIRECTORY)
get_filename_component(folder "${STAGE}" NAME)
file(REMOVE "${BUILD_DIR}/${NAME}.zip")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${BUILD_DIR}/${NAME}.zip" --format=zip
    --mtime=2000-01-01 "${folder}" WORKING_DIRECTORY "${parent}" RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "making ${NAME}.zip failed")
endif()

# The uninstaller removes exactly what the installer put there, deepest first, and
# leaves a folder that holds anything else.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${STAGE}" "${STAGE}/*")
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${STAGE}" "${STAGE}/*")
set(dirs "")
foreach(e IN LISTS entries)
    if(IS_DIRECTORY "${STAGE}/${e}")
        list(APPEND dirs "${e}")
    endif()
endforeach()
list(SORT dirs)
list(REVERSE dirs)
set(lines "")
foreach(f IN LISTS files)
    string(REPLACE "/" "\\" f "${f}")
    string(APPEND lines "  Delete \"$INSTDIR\\${f}\"\n")
endforeach()
foreach(d IN LISTS dirs)
    string(REPLACE "/" "\\" d "${d}")
    string(APPEND lines "  RMDir \"$INSTDIR\\${d}\"\n")
endforeach()
file(WRITE "${BUILD_DIR}/packaging/uninstall-files.nsh" "${lines}")

find_program(MAKENSIS makensis)
if(NOT MAKENSIS)
    message(FATAL_ERROR "makensis is missing (Debian package nsis)")
endif()
set(bytes 0)
foreach(f IN LISTS files)
    file(SIZE "${STAGE}/${f}" size)
    math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kib "(${bytes} + 1023) / 1024")
file(REMOVE "${BUILD_DIR}/${NAME}-setup.exe")
execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8 "-DSTAGE=${STAGE}"
    "-DOUTFILE=${BUILD_DIR}/${NAME}-setup.exe"
    "-DUNINSTALL_FILES=${BUILD_DIR}/packaging/uninstall-files.nsh" "-DINSTALLED_KIB=${kib}" "${NSI}"
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "makensis failed")
endif()
message(STATUS "installed: ${kib} KiB")
foreach(out "${NAME}.zip" "${NAME}-setup.exe")
    file(SIZE "${BUILD_DIR}/${out}" size)
    math(EXPR kib "${size} / 1024")
    message(STATUS "${out}: ${kib} KiB")
endforeach()
