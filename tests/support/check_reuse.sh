#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file of the project says its copyright and licence, in the REUSE format: a line
# in its header, or an entry in .reuse/dep5 for data, art and sounds.
#   check_reuse.sh SOURCE_DIR
set -euo pipefail
cd "$1"
# Outside a git checkout the build folders would be read as the project's own files.
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "not a git checkout: nothing to check"
    exit 77
fi
reuse lint
