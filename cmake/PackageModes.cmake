# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it packs them: the folders it staged got their
# modes through the builder's umask (the install rules name the modes, but a new folder
# never gets more than the umask lets through), so a restrictive umask gave folders no
# other user could enter. Every staged folder is set to 755.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path IN LISTS staged)
    if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
        file(CHMOD "${path}" DIRECTORY_PERMISSIONS
            OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
