#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the game's speed and cost beside a bare Qt Widgets window and prints a table.
# Usage: bash bench/run.sh [--rounds N] [--answers N] [--sound-rounds N]
# Builds into $BENCH_BUILD (default /tmp/build-bench). Takes a few minutes; run it on
# an otherwise quiet machine, the figures are only as steady as the load allows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
missing=()
for p in libx11-dev libxtst6; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build=${BENCH_BUILD:-/tmp/build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j2 --target stellaro >/dev/null
cmake -S bench -B "$build/bench" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build/bench" -j2 >/dev/null
exec python3 bench/run.py --game "$build/stellaro" --bench-build "$build/bench" "$@"
