#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a virtual display and runs the splash display test on it: with a compositor
# (xcompmgr), or under the openbox window manager with no compositor at all.
# Usage: run_splash_display.sh TEST_PROGRAM [compositor|openbox]
# SPLASH_SHOT_DIR, if set, keeps the screenshots there.
set -u
program=$1
desktop=${2:-compositor}
source "$(dirname "$0")/../support/virtual_display.sh"
need_tools "xvfb xcompmgr openbox imagemagick xdotool x11-utils" Xvfb xcompmgr openbox import xdotool xprop
start_display
mkdir -m 700 "$work/runtime" "$work/home"

if [ "$desktop" = openbox ]; then
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    started
    wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    wait_until 30 openbox wm_ready
else
    xcompmgr 2>"$work/xcompmgr.log" &
    started
    sleep 0.5
    if ! kill -0 "${pids[-1]}" 2>/dev/null; then
        echo "FAIL: xcompmgr did not start" >&2
        cat "$work/xcompmgr.log" >&2
        exit 1
    fi
fi

XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb SPLASH_WORK_DIR="$work" \
    SPLASH_SHOT_PREFIX="$desktop-" "$program"
