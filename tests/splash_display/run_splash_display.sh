#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a virtual display with a compositor and runs the splash display test on it.
# Usage: run_splash_display.sh TEST_PROGRAM
# SPLASH_SHOT_DIR, if set, keeps the screenshots there.
set -u
program=$1
source "$(dirname "$0")/../support/virtual_display.sh"
need_tools "xvfb xcompmgr imagemagick xdotool" Xvfb xcompmgr import xdotool
start_display

xcompmgr 2>"$work/xcompmgr.log" &
started
sleep 0.5
if ! kill -0 "${pids[-1]}" 2>/dev/null; then
    echo "FAIL: xcompmgr did not start" >&2
    cat "$work/xcompmgr.log" >&2
    exit 1
fi

mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb SPLASH_WORK_DIR="$work" "$program"
