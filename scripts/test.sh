#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and its tests, and runs every test:
# the suite as shipped, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, a minute of fuzzing for each file reader, and the
# Windows build (Qt for Windows built once and cached, the game, its tests, the zip and
# the installer) under Wine.
#   scripts/test.sh           everything, as CI runs it
#   scripts/test.sh --quick   the unit tests alone (headless, under a minute), for the edit loop
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

if [ "${1:-}" = --quick ]; then
    cmake --preset development >/dev/null
    cmake --build --preset development -j"$jobs"
    ctest --preset quick
    exit
fi

# Qt for Windows takes long to build the first time: it builds beside the Linux suites,
# at the lowest priority, while they mostly wait on their displays and sounds.
qt_log=.cache/qt-windows-build.log
if ! scripts/windows/qt.sh --prefix >/dev/null 2>&1; then
    mkdir -p .cache
    echo "== Qt for Windows builds beside the Linux suites (log: $qt_log)"
    setsid nice -n 19 scripts/windows/qt.sh >"$qt_log" 2>&1 &
    qt_build=$!
    # A suite that fails ends the run: the build beside it, in a process group of its own,
    # ends with it (the compilers too), rather than keep the machine busy for half an hour.
    trap 'kill -- -"$qt_build" 2>/dev/null || true' EXIT
fi

echo "== The test suite"
cmake --preset development >/dev/null
cmake --build --preset development -j"$jobs"
ctest --preset development

echo "== The test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitizers >/dev/null
cmake --build --preset sanitizers -j"$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset sanitizers

echo "== Fuzzing the question set, record file and WAV readers"
cmake --preset fuzzing >/dev/null
cmake --build --preset fuzzing -j"$jobs"
tests/fuzz/run.sh build-fuzz 60

echo "== The Windows build, its packages and its tests under Wine"
if [ -n "${qt_build:-}" ] && ! wait "$qt_build"; then
    tail -30 "$qt_log" >&2
    exit 1
fi
scripts/windows/test.sh
echo "== All tests passed"
