#!/bin/bash
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays sounds through SystemSoundPlayer into the null sink of a private PulseAudio server,
# records the sink's monitor and measures the recordings with sox.
# Usage: run_null_sink.sh PATH_TO_SOUND_PROBE SHIPPED_SOUND
set -u
probe=$1
shipped=$2
hearing=$(dirname "$0")/../support/hearing.py

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

missing=""
for tool in pulseaudio pactl pacat parecord sox soxi Xvfb xdotool; do
    command -v "$tool" >/dev/null || missing="$missing $tool"
done
[ -z "$missing" ] || fail "not installed:$missing (apt-get install pulseaudio pulseaudio-utils sox xvfb xdotool)"

work=$(mktemp -d /tmp/stellaro-sound.XXXXXX)
started=()   # everything this script starts, ended by PID on the way out
recorder=""
recorder2=""
cleanup() {
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    [ -n "$recorder2" ] && kill "$recorder2" 2>/dev/null
    [ -n "$pulse" ] && kill -CONT "$pulse" 2>/dev/null  # in case it was frozen
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do kill "${started[i]}" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# A private server: its socket, cookie and state stay inside $work.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
pulse=""
startServer() {
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        -L "module-native-protocol-unix auth-anonymous=1" \
        -L "module-null-sink sink_name=nullsink norewinds=1" >>"$work/pulseaudio.log" 2>&1 &
    pulse=$!
    started+=($pulse)
    # A killed server leaves its socket behind: wait for an answer, not for the socket.
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "pulseaudio did not start: $(tail -5 "$work/pulseaudio.log")"
}
# Without a stream the monitor delivers nothing between sounds and the pauses are lost.
startSilence() {
    pacat --playback -d nullsink --raw --format=s16le --rate=44100 --channels=2 \
        --latency-msec=20 /dev/zero 2>>"$work/pacat.log" &
    started+=($!)
}
startServer
# The game's own sound, played a few times on a sink with no other stream (it wakes up
# for each): play() never returns before the sound's length.
shippedMs=$(soxi -D "$shipped" | awk '{printf "%.1f", $1 * 1000}')
for i in 1 2 3 4 5 6; do
    out=$(QT_QPA_PLATFORM=offscreen "$probe" play "$shipped" 2>&1) || fail "$(basename "$shipped"): probe exited with $?"
    playMs=$(sed -n 's/^play_ms=//p' <<<"$out")
    echo "$(basename "$shipped") ($shippedMs ms): play() took $playMs ms"
    awk -v a="$playMs" -v b="$shippedMs" 'BEGIN {exit !(a >= b)}' ||
        fail "play() returned after $playMs ms of a $shippedMs ms sound"
done

startSilence

# The sounds: a tone at half scale in the formats the reader converts or passes on, at
# the lowest rate it takes and at the most a sound server takes, 8 channels of floats.
# name rate channels bits encoding seconds tone
sounds=(
    "s16-mono 44100 1 16 signed-integer 0.5 440"
    "s24-stereo 48000 2 24 signed-integer 0.4 440"
    "u8-mono 22050 1 8 unsigned-integer 0.3 440"
    "f32-stereo 44100 2 32 floating-point 0.25 440"
    "s16-1kHz 1000 1 16 signed-integer 0.5 220"
    "f32-384kHz-8ch 384000 8 32 floating-point 0.3 440"
)
for line in "${sounds[@]}"; do
    read -r name rate channels bits encoding seconds tone <<<"$line"
    sox -n -r "$rate" -c "$channels" -b "$bits" -e "$encoding" "$work/$name.wav" \
        synth "$seconds" sine "$tone" vol 0.5
done

# Figures of the audible part of a file, from sox's stat: length, peak, rough frequency.
measure() {
    sox "$1" -n remix - silence 1 0.01 1% reverse silence 1 0.01 1% reverse stat 2>&1 |
        awk '/^Length/ {l = $3} /^Maximum amplitude/ {a = $3} /^Rough/ {f = $3}
             END {printf "%.4f %.3f %d\n", l, a, f}'
}

fileSize() { stat -c %s "$1" 2>/dev/null || echo 0; }
# Waits until FILE holds BYTES. The recorder writes as it goes (176400 bytes a second).
waitForBytes() {
    for _ in $(seq 200); do
        [ "$(fileSize "$1")" -ge "$2" ] && return 0
        sleep 0.05
    done
    fail "the recorder stalled at $(fileSize "$1") bytes of $1"
}

# record NAME COMMAND...: runs the command (output to NAME.out) while the monitor is
# recorded, with 0.3 s of recorded silence before and after, counted in bytes so a slow
# start loses nothing. Two recorders: what one of them misses while it is late under
# load, the other still has (NAME.rec.wav and NAME.rec2.wav).
record() {
    local name=$1 rec=$work/$1.rec.wav rec2=$work/$1.rec2.wav
    shift
    parecord -d nullsink.monitor --file-format=wav --latency-msec=20 "$rec" &
    recorder=$!
    parecord -d nullsink.monitor --file-format=wav --latency-msec=20 "$rec2" &
    recorder2=$!
    waitForBytes "$rec" 52964
    waitForBytes "$rec2" 52964
    "$@" >"$work/$name.out" 2>"$work/$name.err"
    local status=$?
    waitForBytes "$rec" $(($(fileSize "$rec") + 52920))
    waitForBytes "$rec2" $(($(fileSize "$rec2") + 52920))
    kill -INT "$recorder" "$recorder2"
    wait "$recorder" "$recorder2"
    recorder=""
    recorder2=""
    [ $status -eq 0 ] || fail "$name: exited with $status: $(cat "$work/$name.out" "$work/$name.err")"
}
probe() { QT_QPA_PLATFORM=offscreen "$probe" "$@"; }

value() { sed -n "s/^$2=//p" "$work/$1.out"; }
within() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN {d = a - b; if (d < 0) d = -d; exit !(d <= t)}'; }
atLeast() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a >= b)}'; }

# heard SOUND TONE: the recordings of SOUND against its file; fails unless one of them
# holds every part of it in order, none left out, stretched by at most 100 ms (see
# hearing.py), at the file's level and pitch.
heard() {
    local sound=$1 tone=$2 file=$work/$1.wav
    read -r srcLen srcPeak _ <<<"$(measure "$file")"
    read -r recLen recPeak recFreq <<<"$(measure "$work/$sound.rec.wav")"
    fileMs=$(soxi -D "$file" | awk '{printf "%.1f", $1 * 1000}')
    playMs=$(value "$sound" play_ms)
    diffMs=$(awk -v a="$recLen" -v b="$srcLen" 'BEGIN {printf "%.1f", (a - b) * 1000}')
    printf "%-16s %9s %9s %8s %8s %8s %6s %6s\n" "$sound" "$srcLen" "$recLen" "$diffMs" "$playMs" \
        "$recPeak" "$srcPeak" "$recFreq"
    /usr/bin/python3 "$hearing" "$file" "$work/$sound.rec.wav" "$work/$sound.rec2.wav" >"$work/$sound.heard" ||
        fail "$sound: not heard whole: $(tr '\n' ' ' <"$work/$sound.heard")"
    sed 's/^/    /' "$work/$sound.heard"
    within "$recPeak" "$srcPeak" 0.05 || fail "$sound: peak $recPeak, the file's is $srcPeak"
    within "$recFreq" "$tone" 20 || fail "$sound: heard ${recFreq} Hz instead of $tone Hz"
    atLeast "$playMs" "$fileMs" || fail "$sound: play() returned after $playMs ms of a $fileMs ms sound"
    atLeast "$((${fileMs%.*} + 1500))" "$playMs" || fail "$sound: play() took $playMs ms"
}

printf "%-16s %9s %9s %8s %8s %8s %6s %6s\n" case file_s heard_s diff_ms play_ms peak src_pk freq
for line in "${sounds[@]}"; do
    read -r name _ _ _ _ _ tone <<<"$line"
    record "$name" probe play "$work/$name.wav"
    heard "$name" "$tone"
done

# A missing file plays the alert: something audible and short, and play() waits for it.
# So does a file whose rate no output plays right (the lowest rates once killed the
# program), and one longer than any sound the game takes, which would hold the game.
sox -n -r 40 -c 1 -b 16 -e signed-integer "$work/rate-40.wav" synth 1 sine 10 vol 0.5
sox -n -r 45 -c 8 -b 8 -e unsigned-integer "$work/rate-45-8ch.wav" synth 1 sine 10 vol 0.5
sox -n -r 8000 -c 1 -b 16 -e signed-integer "$work/too-long.wav" synth 11 sine 440 vol 0.5
for alertCase in no-such-file rate-40 rate-45-8ch too-long; do
    record "$alertCase" probe play "$work/$alertCase.wav"
    read -r alertLen alertPeak _ <<<"$(measure "$work/$alertCase.rec.wav")"
    playMs=$(value "$alertCase" play_ms)
    echo "$alertCase: heard ${alertLen}s, peak $alertPeak, play() took $playMs ms"
    atLeast "$alertLen" 0.1 || fail "$alertCase: no alert heard"
    atLeast 0.5 "$alertLen" || fail "$alertCase: heard ${alertLen}s, not the short alert"
    atLeast "$alertPeak" 0.1 || fail "$alertCase: the alert is too faint ($alertPeak)"
    atLeast "$playMs" "$(awk -v l="$alertLen" 'BEGIN {print l * 1000}')" ||
        fail "$alertCase: play() returned before the alert ended"
done

# play() called while a sound plays returns at once and adds no second sound.
record reentry probe reentry "$work/s16-mono.wav"
read -r srcLen _ <<<"$(measure "$work/s16-mono.wav")"
read -r recLen _ <<<"$(measure "$work/reentry.rec.wav")"
echo "re-entered: heard ${recLen}s of ${srcLen}s, nested call $(value reentry inner_ms) ms," \
    "outer call $(value reentry outer_ms) ms"
/usr/bin/python3 "$hearing" "$work/s16-mono.wav" "$work/reentry.rec.wav" "$work/reentry.rec2.wav" \
    >"$work/reentry.heard" || fail "re-entered: not heard once and whole: $(tr '\n' ' ' <"$work/reentry.heard")"

# A real click sent to a window while the sound plays is handled after play() returns.
Xvfb -displayfd 5 -screen 0 640x480x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
started+=($!)
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(tail -5 "$work/xvfb.log")"
DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb "$probe" input "$work/s16-mono.wav" \
    >"$work/input.out" 2>"$work/input.err"
status=$?
tr '\n' ' ' <"$work/input.out"
echo
[ $status -eq 0 ] || fail "input during play(): $(cat "$work/input.out" "$work/input.err")"

# A server that stops answering while a 2 s sound plays: play() gives up at the sound's
# length plus 1.5 s. Then a server that goes away: play() returns, the program lives on.
sox -n -r 44100 -c 1 -b 16 -e signed-integer "$work/long.wav" synth 2 sine 440 vol 0.5
(sleep 0.5 && kill -STOP "$pulse" && sleep 5 && kill -CONT "$pulse") &
started+=($!)
probe play "$work/long.wav" >"$work/frozen.out" 2>"$work/frozen.err" ||
    fail "frozen server: probe exited with $?: $(cat "$work/frozen.err")"
echo "server frozen during a 2 s sound: play() took $(value frozen play_ms) ms"
atLeast 3800 "$(value frozen play_ms)" || fail "frozen server: play() did not give up in time"
wait "${started[-1]}"
(sleep 0.5 && kill "$pulse") &
started+=($!)
probe play "$work/long.wav" >"$work/gone.out" 2>"$work/gone.err" ||
    fail "server gone: probe exited with $?: $(cat "$work/gone.err")"
echo "server gone during a 2 s sound: play() took $(value gone play_ms) ms"
atLeast 3800 "$(value gone play_ms)" || fail "server gone: play() did not return in time"
wait "$pulse" 2>/dev/null

# One player for a whole run while the sound server comes and goes, as in a game left
# open while the desktop's server restarts: with no server a sound returns at once; a
# server started later is found; after the server is killed and started again, the
# next sound reaches it.
coproc served { QT_QPA_PLATFORM=offscreen exec "$probe" serve 2>"$work/serve.err"; }
# Bash unsets served_PID as soon as the probe has ended: the number is kept here.
served_pid=$served_PID
started+=("$served_pid")
serveOne() {
    echo "$1" >&"${served[1]}"
    local line
    read -r -t 30 line <&"${served[0]}" || { echo "no answer from the probe"; return 1; }
    echo "$line"
}
serveOne "$work/long.wav" >"$work/none.out" || fail "no server: $(cat "$work/none.out" "$work/serve.err")"
echo "no server: play() of a 2 s sound took $(value none play_ms) ms"
atLeast 300 "$(value none play_ms)" || fail "no server: play() did not return at once"
startServer
startSilence
record server-started serveOne "$work/s16-mono.wav"
{ kill -KILL "$pulse" && wait "$pulse"; } 2>/dev/null
startServer
startSilence
record server-restarted serveOne "$work/s16-mono.wav"
printf "%-16s %9s %9s %8s %8s %8s %6s %6s\n" case file_s heard_s diff_ms play_ms peak src_pk freq
cp "$work/s16-mono.wav" "$work/server-started.wav"
cp "$work/s16-mono.wav" "$work/server-restarted.wav"
heard server-started 440
heard server-restarted 440
exec {served[1]}>&-
wait "$served_pid" || fail "the probe ended with $?: $(cat "$work/serve.err")"
echo "PASS"
