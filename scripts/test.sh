#!/usr/bin/env bash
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
scripts/windows/test.sh
echo "== All tests passed"
