#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a virtual display with the openbox window manager and runs the window
# manager test on it.
# Usage: run_desktop.sh TEST_PROGRAM
set -u
program=$1
source "$(dirname "$0")/../support/virtual_display.sh"
need_tools "xvfb openbox x11-utils xdotool" Xvfb openbox xprop xwininfo xdotool
start_display
mkdir -m 700 "$work/runtime" "$work/home"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
started
# The window manager is ready once it names itself on the root window; a loaded machine
# may take a while.
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_until 30 openbox wm_ready

QT_QPA_PLATFORM=xcb "$program"
