#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs each fuzz target for a while, starting from the committed seeds; fails on the
# first crash, hang (10 s on one input), leak, or allocation over 256 MB.
# Usage: tests/fuzz/run.sh BUILD_FOLDER SECONDS [questionset|recordfile|wavfile ...]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: run.sh BUILD_FOLDER SECONDS [TARGET ...]}
seconds=${2:?usage: run.sh BUILD_FOLDER SECONDS [TARGET ...]}
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(questionset recordfile wavfile)

# AddressSanitizer keeps freed memory in quarantine (256 MB by default) and its allocator
# holds on to freed pages: after tens of millions of inputs the process passes 512 MB
# while the live heap is some 25 MB (the readers without the sanitizer stay at 33 MB).
# So a smaller quarantine, a process limit that leaves room for the allocator, and a
# limit on any single allocation, which is what a reader gone wrong would hit.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}
declare -A max_len=([questionset]=16384 [recordfile]=4096 [wavfile]=4096)
declare -A dict=([questionset]=text.dict [recordfile]=text.dict [wavfile]=wav.dict)
for target in "${targets[@]}"; do
    # New inputs go to a scratch folder; the committed seeds are only read.
    work="$out/corpus/$target"
    mkdir -p "$work" "$out/findings"
    echo "== fuzz_$target for ${seconds}s"
    "$out/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
        -max_len="${max_len[$target]}" -dict="$src/tests/fuzz/${dict[$target]}" \
        -artifact_prefix="$out/findings/$target-" -print_final_stats=1 \
        "$work" "$src/tests/fuzz/corpus/$target"
done
