#!/usr/bin/env bash
# Runs each fuzz target for a while, starting from the committed seeds; fails on the
# first crash, hang (10 s on one input), leak or memory over 512 MB.
# Usage: tests/fuzz/run.sh BUILD_FOLDER SECONDS [questionset|recordfile ...]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:?usage: run.sh BUILD_FOLDER SECONDS [TARGET ...]}
seconds=${2:?usage: run.sh BUILD_FOLDER SECONDS [TARGET ...]}
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(questionset recordfile)

# AddressSanitizer keeps freed memory in quarantine (256 MB by default), which in a long
# run would pass the memory limit on its own; a smaller one still finds use after free.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64}
declare -A max_len=([questionset]=16384 [recordfile]=4096)
for target in "${targets[@]}"; do
    # New inputs go to a scratch folder; the committed seeds are only read.
    work="$out/corpus/$target"
    mkdir -p "$work" "$out/findings"
    echo "== fuzz_$target for ${seconds}s"
    "$out/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 \
        -max_len="${max_len[$target]}" -dict="$src/tests/fuzz/text.dict" \
        -artifact_prefix="$out/findings/$target-" -print_final_stats=1 \
        "$work" "$src/tests/fuzz/corpus/$target"
done
