#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, tested here: builds Qt for Windows (or finds it cached), cross-builds
# the game, the checker and the unit tests, makes the portable zip and the installer, and
# runs every test under Wine (tests/windows/run.sh).
#   scripts/windows/test.sh [CTEST_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/deps.sh windows
started=$SECONDS
STELLARO_QT_WINDOWS=$(scripts/windows/qt.sh | tail -n1)
export STELLARO_QT_WINDOWS
echo "== Qt for Windows: $STELLARO_QT_WINDOWS ($((SECONDS - started)) s)"
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)"
cmake --build --preset windows --target windows_packages
echo "== The Windows build's tests under Wine"
tests/windows/run.sh build-windows "$@"
