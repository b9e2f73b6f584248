#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build's tests under Wine: a private virtual display, a PulseAudio
# server whose null sink the sound tests record (Wine's PulseAudio driver plays into it),
# and a Wine prefix of this run's own, set up with the fonts the windows name (Comic Sans
# MS, Arial Black, Verdana, Arial and the system's Tahoma, mapped to the Debian fonts the
# Linux build uses), a system default sound and a browser that records what it is asked
# to open.
# Usage: tests/windows/run.sh BUILD_FOLDER [CTEST_ARGS...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
shift
# shellcheck source=../support/virtual_display.sh
source "$here/../support/virtual_display.sh"
need_tools "xvfb pulseaudio pulseaudio-utils sox xdotool imagemagick x11-utils" \
    Xvfb pulseaudio pactl pacat parecord sox xdotool import xwininfo
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "FAIL: $wine is missing (Debian package wine64)" >&2; exit 1; }
export WINE=$wine WINESERVER=/usr/lib/wine/wineserver64

qt=$(sed -n 's/^STELLARO_QT_WINDOWS:PATH=//p' "$build/CMakeCache.txt")
[ -d "$qt/bin" ] || { echo "FAIL: no Qt for Windows in $build's cache" >&2; exit 1; }
runtime=$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")")
pthread=$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")
winpath() { echo "Z:${1//\//\\}"; }
export WINEPATH="$(winpath "$qt/bin");$(winpath "$runtime");$(winpath "$pthread")"

# Large enough for the main window at twice the size (the pictures' test at scale 2).
start_display 2200x1600
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -m 700 "$XDG_RUNTIME_DIR" && mkdir "$HOME"
trap 'status=$?; set +e; "$WINESERVER" -k 2>/dev/null; cleanup; exit $status' EXIT

# The sound server, with a silent stream so that the monitor keeps time between sounds.
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-native-protocol-unix auth-anonymous=1" \
    -L "module-null-sink sink_name=nullsink norewinds=1" >"$work/pulseaudio.log" 2>&1 &
started
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
wait_until 30 pulseaudio pactl info
pacat --playback -d nullsink --raw --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
    /dev/zero 2>"$work/pacat.log" &
started

# The prefix: Windows as a new PC has it, with what the tests need set in its registry.
"$wine" wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
media="$WINEPREFIX/drive_c/windows/media"
mkdir -p "$media"
# The system's default sound: a plain 660 Hz tone of 400 ms the tests can tell apart.
sox -n -r 44100 -c 1 -b 16 "$media/stellaro-test-default.wav" synth 0.4 sine 660 vol 0.5
mkdir -p "$WINEPREFIX/drive_c/stellaro-tests"
"$wine" regedit /S "$(winpath "$here/prefix.reg")"
# Wine's Marlett draws the buttons of the title bars.
cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
"$WINESERVER" -w
export STELLARO_WINE_RECORDER_DIR=$work/recorder
mkdir -p "$STELLARO_WINE_RECORDER_DIR"

echo "Wine $("$wine" --version) on display $DISPLAY, prefix $WINEPREFIX"
ctest --test-dir "$build" --output-on-failure "$@"
