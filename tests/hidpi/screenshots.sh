#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the real program on a virtual display at QT_SCALE_FACTOR 1 and 2, for a
# person to compare: the main window with question 1, then with the explanation panel
# after answering with key 1. The scale 2 screen is twice the size (2560x2048).
# Usage: tests/hidpi/screenshots.sh [PROGRAM]     PROGRAM defaults to build/stellaro;
# its Files folder is copied along, so the run leaves no record behind.
# Writes build/hidpi-screenshots/{question,answered}-scale{1,2}.png (the whole screen)
# and window-{question,answered}-scale{1,2}.png (the window alone).
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:-$root/build/stellaro}")
out=${HIDPI_SHOT_DIR:-$root/build/hidpi-screenshots}

missing=()
for tool in Xvfb dbus-daemon xdotool import convert; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "missing tools: ${missing[*]} (Debian packages xvfb dbus-bin xdotool imagemagick)" >&2
    exit 1
fi
if [ ! -x "$program" ] || [ ! -d "$(dirname "$program")/Files" ]; then
    echo "no program with a Files folder at $program" >&2
    exit 1
fi

work=$(mktemp -d)
pids=()
# Ends what this script started, last started first; then what the private bus started
# on its own (found by the private runtime folder in its environment).
stop_all() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    pids=()
    local proc
    for proc in /proc/[0-9]*; do
        if grep -qzxF "XDG_RUNTIME_DIR=$work/runtime" "$proc/environ" 2>/dev/null; then
            echo "ending $(cat "$proc/comm" 2>/dev/null) ${proc#/proc/}" >&2
            kill "${proc#/proc/}" 2>/dev/null
        fi
    done
}
cleanup() {
    stop_all
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Reads the first line a starting server writes to a file, waiting for it up to 10 s.
first_line() {
    for _ in $(seq 100); do
        [ -s "$1" ] && head -n1 "$1" && return 0
        sleep 0.1
    done
    return 1
}

shoot() {
    local scale=$1 width=$2 height=$3 wid
    rm -rf "$work/runtime" "$work/app"
    mkdir -m 700 "$work/runtime"
    mkdir "$work/app"
    cp "$program" "$work/app/"
    cp -r "$(dirname "$program")/Files" "$work/app/"
    rm -f "$work/app/Files/Record.dat"

    Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    pids+=($!)
    local display
    display=":$(first_line "$work/display")" || {
        echo "Xvfb did not start" >&2
        cat "$work/xvfb.log" >&2
        return 1
    }
    export DISPLAY=$display
    # The runtime folder goes only to the bus and the program (not exported), so that the
    # clean-up finds by it what they started and nothing of this script's own.
    XDG_RUNTIME_DIR=$work/runtime \
        dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus" 2>/dev/null &
    pids+=($!)
    local bus
    bus=$(first_line "$work/bus") || {
        echo "dbus-daemon did not start" >&2
        return 1
    }

    XDG_RUNTIME_DIR=$work/runtime DBUS_SESSION_BUS_ADDRESS=$bus QT_QPA_PLATFORM=xcb \
        QT_SCALE_FACTOR=$scale LC_ALL=C.UTF-8 \
        "$work/app/$(basename "$program")" >"$work/program.log" 2>&1 &
    pids+=($!)
    # The main window comes after the 2 s splash.
    wid=""
    for _ in $(seq 150); do
        wid=$(xdotool search --onlyvisible --name '^Stellaro$' 2>/dev/null | head -n1)
        [ -n "$wid" ] && break
        sleep 0.1
    done
    if [ -z "$wid" ]; then
        echo "no main window at scale $scale" >&2
        cat "$work/program.log" >&2
        return 1
    fi
    # The pointer off the window, so that nothing is lit.
    xdotool mousemove $((width - 1)) $((height - 1))
    sleep 1

    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    import -window root "$out/question-scale$scale.png"
    xdotool windowfocus --sync "$wid"
    xdotool key 1
    sleep 1
    import -window root "$out/answered-scale$scale.png"
    for shot in question answered; do
        convert "$out/$shot-scale$scale.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
            "$out/window-$shot-scale$scale.png"
    done
    echo "scale $scale: window ${WIDTH}x${HEIGHT} at $X,$Y"
    stop_all
}

mkdir -p "$out"
shoot 1 1280 1024 || exit 1
shoot 2 2560 2048 || exit 1
echo "screenshots in $out"
