# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that run a test program on a private virtual display: sourced,
# it gives a scratch folder ($work), a clean-up of everything started, and a display.
#   need_tools "PACKAGES" TOOL...   fails when a tool is missing, naming the packages
#   start_display [WxH]             starts Xvfb on a free display (1280x1024 unless given)
#                                   and exports DISPLAY
#   started                         remembers the last background process for the clean-up
#   wait_until SECONDS WHAT CMD...  polls CMD until it succeeds; fails with WHAT's log

work=$(mktemp -d)
pids=()
cleanup() {
    # Last started, first ended: whatever runs on the display before the display.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

need_tools() {
    local packages=$1 missing=() tool
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "FAIL: missing tools: ${missing[*]} (Debian packages $packages)" >&2
        exit 1
    fi
}

started() { pids+=("$!"); }

wait_until() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        if [ $SECONDS -ge $deadline ]; then
            echo "FAIL: $what did not start" >&2
            cat "$work/$what.log" >&2 2>/dev/null
            exit 1
        fi
        sleep 0.1
    done
}

start_display() {
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$work/display" 2>"$work/Xvfb.log" &
    started
    wait_until 30 Xvfb test -s "$work/display"
    export DISPLAY=":$(head -n1 "$work/display")"
}
