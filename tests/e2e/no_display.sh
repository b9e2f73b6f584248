#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Started where there is no display, the program ends with status 1 and one plain line
# that says so and names the variables it looked at: no abort, no core dump, none of
# Qt's own messages, nothing written.
# Usage: no_display.sh PROGRAM
set -uo pipefail
program=$(realpath "${1:?usage: no_display.sh PROGRAM}")
work=$(mktemp -d /tmp/stellaro-no-display-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run" "$work/home"
failed=0

# name, then the environment: X11 with no display named or none answering, and a
# Wayland session whose compositor is not there, with Qt's platform named or chosen
# by Qt itself.
cases=(
    "nothing named|"
    "X display not answering|DISPLAY=:9999"
    "Wayland named, no compositor|WAYLAND_DISPLAY=no-compositor-here QT_QPA_PLATFORM=wayland"
    "Wayland session, no compositor|WAYLAND_DISPLAY=no-compositor-here XDG_SESSION_TYPE=wayland"
    "Wayland socket only, no compositor|WAYLAND_DISPLAY=no-compositor-here"
)
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    read -ra vars <<<"${entry#*|}"
    (cd "$work" && ulimit -c 0 && exec env -i PATH="$PATH" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
        LANG=C.UTF-8 "${vars[@]}" "$program" >"$work/out" 2>"$work/err")
    status=$?
    lines=$(wc -l <"$work/err")
    echo "$name: status $status, stderr: $(head -c 300 "$work/err" | tr '\n' '|')"
    problem=""
    [ $status -eq 1 ] || problem="exit status $status, not 1"
    [ "$lines" -eq 1 ] || problem="${problem:+$problem; }$lines lines on standard error, not one"
    grep -q "display" "$work/err" || problem="${problem:+$problem; }the line does not speak of a display"
    for var in DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM; do
        grep -q "$var" "$work/err" || problem="${problem:+$problem; }the line does not name $var"
    done
    grep -qF -e Reinstalling -e qt.qpa. -e "platform plugin" -e wl_display "$work/err" && problem="${problem:+$problem; }Qt's own messages are shown"
    [ -s "$work/out" ] && problem="${problem:+$problem; }something on standard output"
    written=$(find "$work/run" "$work/home" -mindepth 1 | tr '\n' ' ')
    [ -z "$written" ] || problem="${problem:+$problem; }files were written: $written"
    if [ -n "$problem" ]; then
        echo "FAIL $name: $problem"
        failed=1
    fi
done
[ $failed -eq 0 ] && echo PASS
exit $failed
