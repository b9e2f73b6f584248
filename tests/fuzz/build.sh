#!/usr/bin/env bash
# Builds the fuzz targets of the file readers with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer, against the system's Qt Core.
# Usage: tests/fuzz/build.sh OUTPUT_FOLDER
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: build.sh OUTPUT_FOLDER}
mkdir -p "$out/obj"

# Qt is built position-independent and asks for -fPIC.
read -r -a qt_cflags <<<"$(pkg-config --cflags Qt6Core)"
read -r -a qt_libs <<<"$(pkg-config --libs Qt6Core)"
flags=(-std=c++17 -g -O1 -fPIC -fno-omit-frame-pointer -fno-sanitize-recover=undefined
    -DQT_NO_KEYWORDS -I"$src" "${qt_cflags[@]}")

# The readers' sources, compiled once for all targets; only a target brings
# libFuzzer's main.
objects=()
for f in quiz/basictext quiz/questionset quiz/recordfile platform/wavfile; do
    obj="$out/obj/$(basename "$f").o"
    clang++ "${flags[@]}" -fsanitize=fuzzer-no-link,address,undefined -c "$src/$f.cpp" -o "$obj"
    objects+=("$obj")
done
for target in questionset recordfile wavfile; do
    clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined "$src/tests/fuzz/fuzz_$target.cpp" \
        "${objects[@]}" "${qt_libs[@]}" -o "$out/fuzz_$target"
done
echo "Fuzz targets in $out"
