#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the end-to-end sound scenarios with the sound of a PipeWire desktop: PipeWire with
# a null sink, WirePlumber and PipeWire's PulseAudio layer, unpacked (not installed) by
# fetch.sh, the program reaching it once through ALSA's PulseAudio plugin and once
# through PipeWire's own ALSA plugin.
# Usage: tests/e2e/pipewire/run.sh PROGRAM [SCENARIO ...]   (default: sound hover libraries full_game)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../.." && pwd)
program=$(realpath "${1:?usage: run.sh PROGRAM [SCENARIO ...]}")
shift
scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=(sound hover libraries full_game)
cache=${STELLARO_PIPEWIRE_CACHE:-$src/.cache/pipewire}
"$here/fetch.sh" "$cache" || exit 1
export STELLARO_PIPEWIRE_ROOT=$cache/root STELLARO_E2E_LIMIT=160 PYTHONDONTWRITEBYTECODE=1
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
failed=0
for layer in pipewire-pulse pipewire-alsa; do
    for scenario in "${scenarios[@]}"; do
        if STELLARO_E2E_SOUND=$layer /usr/bin/python3 "$src/tests/e2e/scenarios.py" "$scenario" "$program" \
            "$(dirname "$program")/e2e-screenshots-$layer" >"$logs/$layer-$scenario.log" 2>&1; then
            echo "PASS $layer $scenario: $(grep -E 'heard|hover sound|loaded by' "$logs/$layer-$scenario.log" | tr '\n' ' ')"
        else
            failed=1
            echo "FAIL $layer $scenario:"
            sed 's/^/    /' "$logs/$layer-$scenario.log"
        fi
    done
done
exit $failed
