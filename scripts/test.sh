#!/usr/bin/env bash
# Installs what is missing, builds the game and its tests, and runs every test:
# the suite as shipped, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a minute of fuzzing for each file reader.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

echo "== The test suite"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j2

echo "== The test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DSTELLARO_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize --output-on-failure -j2

echo "== Fuzzing the question set, record file and WAV readers"
tests/fuzz/build.sh build-fuzz
tests/fuzz/run.sh build-fuzz 60
echo "== All tests passed"
