#!/usr/bin/env bash
# Starts a virtual display with a compositor and runs the splash display test on it.
# Usage: run_splash_display.sh TEST_PROGRAM
# SPLASH_SHOT_DIR, if set, keeps the screenshots there.
set -u
program=$1

missing=()
for tool in Xvfb xcompmgr import xdotool; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAIL: missing tools: ${missing[*]} (Debian packages xvfb xcompmgr imagemagick xdotool)" >&2
    exit 1
fi

work=$(mktemp -d)
pids=()
cleanup() {
    # Last started, first ended: the compositor before its display.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

xcompmgr 2>"$work/xcompmgr.log" &
pids+=($!)
sleep 0.5
if ! kill -0 "${pids[1]}" 2>/dev/null; then
    echo "FAIL: xcompmgr did not start" >&2
    cat "$work/xcompmgr.log" >&2
    exit 1
fi

mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb SPLASH_WORK_DIR="$work" "$program"
