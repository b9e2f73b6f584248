#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Speed and cost of the game beside bare Qt Widgets windows, on a private Xvfb.

Run through bench/run.sh, which builds the programs first. Each round starts the two
bare windows (an empty one, and one with a menu bar like the game's) and the game once
and measures:

  start-up      exec -> window mapped (bare); exec -> splash mapped and splash unmapped
                -> main window mapped (game), from the server's MapNotify/UnmapNotify
                events as bench/xwatch receives them (microsecond clock).
  processor     the scheduler's processor time of the program's threads, in
                nanoseconds (/proc/PID/task/*/schedstat), over the splash's time on
                screen, over the splash's last second (its wait alone: the main window
                loads in its first tenth of a second), ten idle seconds on a question,
                and ten seconds with the about window open and its credits scrolling.
  memory        VmRSS one second after the (main) window is mapped and, in the rounds
                with sound, one second after the first answer's sounds; the shared
                libraries mapped at those moments, from /proc/PID/maps.
  answer        button release (XTEST) -> first change of the screen's pixels inside
                the explanation panel, by reading a 16 x 16 patch of the root window
                back-to-back; the resolution is the mean time of one read, printed.

The sound rounds run the answers again with a PulseAudio server (null sink) and take
the sound's own length off; the silent rounds have no server to reach, so the sound
returns at once and what is left is the cost of the program itself.
"""

import argparse
import os
import queue
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import wave

MAIN_TITLE = "Stellaro"
BARE_TITLE = "Bare window"
BARE_MENUS_TITLE = "Bare window with menus"
ABOUT_TITLE = "Informazioni"

# Places in the main window, in pixels from its top-left corner, for the window's
# start-up size (1034 x 744, the menu bar included). The second answer button's
# middle; the continue arrow in the panel's bottom-right corner; a patch inside the
# panel to the right of the answer buttons, plain white until the panel shows.
ANSWER_2 = (690, 480)
ARROW = (990, 672)
PANEL_PATCH = (970, 450, 16, 16)
HELP_MENU = (196, 8)  # "?", the fourth menu of the bar
AWAY = (1270, 1010)  # a corner of the screen that no window covers


class Session:
    """The private display, runtime folder and sound server of one benchmark run."""

    def __init__(self, work):
        self.work = work
        self.pids = []
        self.runtime = os.path.join(work, "runtime")
        os.mkdir(self.runtime, 0o700)
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pids.append(self.xvfb)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read_end)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("DBUS_", "PULSE_", "QT_", "WAYLAND_"))}
        self.env.update(DISPLAY=":" + number.decode().strip(), XDG_RUNTIME_DIR=self.runtime,
                        QT_QPA_PLATFORM="xcb", XDG_SESSION_TYPE="x11",
                        PULSE_SERVER="unix:" + os.path.join(work, "no-sound-server"))
        self.pulse = None

    def start_sound(self):
        """A PulseAudio server with a null sink; the programs play into it from now on."""
        socket = os.path.join(self.runtime, "pulse", "native")
        env = {k: v for k, v in self.env.items() if k != "PULSE_SERVER"}
        self.pulse = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "-L", "module-native-protocol-unix auth-anonymous=1",
             "-L", "module-null-sink sink_name=nullsink norewinds=1"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.pids.append(self.pulse)
        deadline = time.monotonic() + 10
        while not os.path.exists(socket):
            if time.monotonic() > deadline or self.pulse.poll() is not None:
                return False
            time.sleep(0.05)
        self.env["PULSE_SERVER"] = "unix:" + socket
        return True

    def close(self):
        for p in reversed(self.pids):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


class Watched:
    """A program started by xwatch, with the stream of its windows' map events."""

    def __init__(self, session, xwatch, program, *args):
        self.proc = subprocess.Popen([xwatch, "launch", program, *args], env=session.env,
                                     stdout=subprocess.PIPE, text=True, bufsize=1)
        session.pids.append(self.proc)
        self.events = queue.Queue()
        first = self.proc.stdout.readline().split()
        if len(first) != 2 or first[0] != "start":
            raise RuntimeError("xwatch did not start the program")
        self.pid = int(first[1])
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            kind, ms, window, ticks, ns, x, y, w, h, *name = line.split(" ")
            self.events.put(dict(kind=kind, ms=float(ms), window=window, ticks=int(ticks), ns=int(ns),
                                 x=int(x), y=int(y), w=int(w), h=int(h), name=" ".join(name).strip(),
                                 seen=time.monotonic()))

    def next_event(self, timeout=15):
        try:
            return self.events.get(timeout=timeout)
        except queue.Empty:
            raise RuntimeError("no window event within %s s" % timeout) from None

    def wait_map(self, title, timeout=15):
        while True:
            e = self.next_event(timeout)
            if e["kind"] == "map" and e["name"] == title:
                return e

    def cpu_ns(self):
        """Processor time of the program's threads alive now, in nanoseconds."""
        total = 0
        task = "/proc/%d/task" % self.pid
        for tid in os.listdir(task):
            try:
                with open("%s/%s/schedstat" % (task, tid)) as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass  # a thread that has just ended
        return total

    def sample_cpu(self, every=0.01):
        """Starts noting (time, processor time) every `every` seconds in self.samples."""
        self.samples = []
        self.sampling = True

        def sample():
            while self.sampling:
                try:
                    self.samples.append((time.monotonic(), self.cpu_ns()))
                except OSError:
                    return
                time.sleep(every)
        threading.Thread(target=sample, daemon=True).start()

    def cpu_ns_at(self, moment):
        """The sampled processor time nearest to `moment` (time.monotonic())."""
        return min(self.samples, key=lambda s: abs(s[0] - moment))[1]

    def libraries(self):
        """The file names of the shared libraries mapped into the program."""
        names = set()
        with open("/proc/%d/maps" % self.pid) as f:
            for line in f:
                path = line.split()[-1]
                if path.startswith("/") and ".so" in os.path.basename(path):
                    names.add(os.path.basename(path))
        return names

    def rss_kib(self):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise RuntimeError("no VmRSS")

    def end(self):
        # The program is xwatch's child: ending it lets xwatch end by itself.
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            os.kill(self.pid, signal.SIGKILL)
            self.proc.wait()


def run(session, cmd, check=True):
    return subprocess.run(cmd, env=session.env, check=check, stdout=subprocess.PIPE, text=True).stdout


def move(session, tools, x, y):
    run(session, [tools["xwatch"], "move", str(x), str(y)])


def cpu_share(watched, seconds):
    """Processor time over the next `seconds`, as a share of one core."""
    t0, c0 = time.monotonic(), watched.cpu_ns()
    time.sleep(seconds)
    t1, c1 = time.monotonic(), watched.cpu_ns()
    return (c1 - c0) / 1e9 / (t1 - t0)


def answer_latency(session, tools, origin):
    """Clicks the second answer and times the panel's arrival on screen; then moves on."""
    ox, oy = origin
    ax, ay = ANSWER_2[0] + ox, ANSWER_2[1] + oy
    px, py, pw, ph = PANEL_PATCH
    move(session, tools, ax, ay)
    time.sleep(0.5)  # the hover click sound (50 ms) plays to its end first
    out = run(session, [tools["xwatch"], "click", str(ax), str(ay), str(px + ox), str(py + oy),
                        str(pw), str(ph), "5000"], check=False).split()
    if not out or out[0] != "changed":
        raise RuntimeError("the explanation panel did not show: %s" % out)
    ms, polls = float(out[1]), int(out[2])
    # On to the next question: the arrow's click hides the panel again.
    rx, ry = ARROW[0] + ox, ARROW[1] + oy
    move(session, tools, rx, ry)
    time.sleep(0.5)
    run(session, [tools["xwatch"], "click", str(rx), str(ry), str(px + ox), str(py + oy),
                  str(pw), str(ph), "5000"], check=False)
    move(session, tools, *AWAY)
    time.sleep(0.3)
    return ms, ms / polls


def solutions(game_folder):
    """The right answers (1 to 3) of the set the game has just loaded: the record file
    names the set, the set's lines 41 to 50 hold them."""
    with open(os.path.join(game_folder, "Files", "Record.dat"), "rb") as f:
        serie = int(f.read().split(b"\r\n")[2])
    with open(os.path.join(game_folder, "Files", "D%d.dat" % serie), "rb") as f:
        return [int(n) for n in f.read().split(b"\r\n")[40:50]]


def wav_seconds(path):
    with wave.open(path) as w:
        return w.getnframes() / w.getframerate()


def bare_round(session, tools, menus=False):
    w = Watched(session, tools["xwatch"], tools["bare"], *(["menus"] if menus else []))
    try:
        e = w.wait_map(BARE_MENUS_TITLE if menus else BARE_TITLE)
        time.sleep(1.0)
        return dict(map_ms=e["ms"], rss=w.rss_kib(), libs=w.libraries())
    finally:
        w.end()


def game_round(session, tools, answers, full=True):
    move(session, tools, *AWAY)
    w = Watched(session, tools["xwatch"], tools["game"])
    try:
        splash = w.next_event()
        w.sample_cpu()  # from the splash on: the start-up figures are taken without it
        if splash["kind"] != "map" or splash["name"] == "Attenzione":
            raise RuntimeError("the splash did not show first: %s" % splash)
        while True:
            e = w.next_event()
            if e["kind"] == "unmap" and e["window"] == splash["window"]:
                gone = e
                break
        main = w.wait_map(MAIN_TITLE)
        w.sampling = False
        r = dict(splash_map=splash["ms"], splash_unmap=gone["ms"], main_map=main["ms"],
                 splash_cpu=(gone["ns"] - splash["ns"]) / 1e9 / ((gone["ms"] - splash["ms"]) / 1e3),
                 splash_wait_cpu=(gone["ns"] - w.cpu_ns_at(gone["seen"] - 1.0)) / 1e9)
        time.sleep(1.0)
        r["rss"] = w.rss_kib()
        r["libs"] = w.libraries()
        origin = (main["x"], main["y"])
        if full:
            r["idle_cpu"] = cpu_share(w, 10.0)
        right = [n == 2 for n in solutions(tools["game_folder"])]
        r["latency"] = []
        for i in range(answers):
            r["latency"].append(answer_latency(session, tools, origin) + (right[i],))
            if i == 0:
                # The first sounds (the hover click and the answer's) have played.
                time.sleep(1.0)
                r["rss_sound"] = w.rss_kib()
                r["libs_sound"] = w.libraries()
        if full:
            run(session, ["xdotool", "mousemove", str(origin[0] + HELP_MENU[0]), str(origin[1] + HELP_MENU[1]),
                          "click", "1"])
            time.sleep(0.5)
            run(session, ["xdotool", "key", "i"])  # "&Informazioni sul programma"
            w.wait_map(ABOUT_TITLE, timeout=5)
            time.sleep(0.5)
            r["about_cpu"] = cpu_share(w, 10.0)
        return r
    finally:
        w.end()


def median(values):
    return statistics.median(values) if values else float("nan")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--game", required=True, help="the game's executable")
    ap.add_argument("--bench-build", required=True, help="folder with bare_window and xwatch")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--answers", type=int, default=3, help="answers timed per game round")
    ap.add_argument("--sound-rounds", type=int, default=3, help="rounds with a sound server (0: none)")
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="stellaro-bench-")
    # The game runs from a private copy, so its record file and lock are ours alone.
    game_folder = os.path.join(work, "game")
    os.makedirs(os.path.join(game_folder, "Files"))
    shutil.copy2(args.game, game_folder)
    source_files = os.path.join(os.path.dirname(os.path.abspath(args.game)), "Files")
    for name in os.listdir(source_files):
        if name != "Record.dat":
            shutil.copy2(os.path.join(source_files, name), os.path.join(game_folder, "Files"))
    tools = dict(xwatch=os.path.join(args.bench_build, "xwatch"), bare=os.path.join(args.bench_build, "bare_window"),
                 game=os.path.join(game_folder, os.path.basename(args.game)), game_folder=game_folder)
    si = wav_seconds(os.path.join(game_folder, "Files", "Si.wav"))
    no = wav_seconds(os.path.join(game_folder, "Files", "No.wav"))

    load_before = os.getloadavg()
    session = Session(work)
    bare, menus, game, sound = [], [], [], []
    try:
        print("warming up (one uncounted start of each)...", file=sys.stderr)
        bare_round(session, tools)
        bare_round(session, tools, menus=True)
        game_round(session, tools, answers=1, full=False)
        for i in range(args.rounds):
            print("round %d of %d..." % (i + 1, args.rounds), file=sys.stderr)
            bare.append(bare_round(session, tools))
            menus.append(bare_round(session, tools, menus=True))
            game.append(game_round(session, tools, args.answers))
        if args.sound_rounds and shutil.which("pulseaudio") and session.start_sound():
            for i in range(args.sound_rounds):
                print("sound round %d of %d..." % (i + 1, args.sound_rounds), file=sys.stderr)
                sound.append(game_round(session, tools, args.answers, full=False))
    finally:
        session.close()
        shutil.rmtree(work, ignore_errors=True)
    load_after = os.getloadavg()

    m = lambda rows, key: median([r[key] for r in rows])
    bare_map, menus_map = m(bare, "map_ms"), m(menus, "map_ms")
    splash_map = m(game, "splash_map")
    splash_to_main = median([r["main_map"] - r["splash_unmap"] for r in game])
    startup = median([r["splash_map"] + r["main_map"] - r["splash_unmap"] for r in game])
    on_screen = median([r["splash_unmap"] - r["splash_map"] for r in game])
    bare_rss, menus_rss, game_rss = m(bare, "rss") / 1024, m(menus, "rss") / 1024, m(game, "rss") / 1024
    lat = [l[0] for r in game for l in r["latency"]]
    res = median([l[1] for r in game for l in r["latency"]])
    # With sound: a right answer plays Si.wav, a wrong one No.wav; take its length off.
    over = [l[0] - 1e3 * (si if l[2] else no) for r in sound for l in r["latency"]]
    sound_res = median([l[1] for r in sound for l in r["latency"]])
    ms = lambda v: "%.1f ms" % v
    mib = lambda v: "%.1f MiB" % v
    share = lambda v: "%.2f %%" % (100 * v)
    ratio = lambda a, b: "%.2fx" % (a / b)

    # measure, empty window, window with menus, game, ratio, goal
    rows = [
        ("start-up: exec -> first window mapped (bare: its window, game: the splash; ratio to the empty window)",
         ms(bare_map), ms(menus_map), ms(splash_map), ratio(splash_map, bare_map), "<= 1.25x"),
        ("start-up: splash unmapped -> main window mapped", "", "", ms(splash_to_main), "", ""),
        ("start-up less the splash's time on screen (ratio to the empty window)", ms(bare_map), ms(menus_map),
         ms(startup), ratio(startup, bare_map), "<= 1.25x"),
        ("splash on screen (map -> unmap)", "", "", "%.0f ms" % on_screen, "", "20 ms + 2 s"),
        ("processor, splash on screen, the main window's load included", "", "", share(m(game, "splash_cpu")),
         "", "< 2 %"),
        ("processor, splash's wait: its last second on screen", "", "", share(m(game, "splash_wait_cpu")), "",
         "<= 0.5 %"),
        ("processor, idle on a question, 10 s", "", "", share(m(game, "idle_cpu")), "", "0"),
        ("processor, about window scrolling, 10 s", "", "", share(m(game, "about_cpu")), "", "<= 1.5 %"),
        ("resident memory 1 s after start-up (VmRSS), ratio to the window with menus", mib(bare_rss),
         mib(menus_rss), mib(game_rss), ratio(game_rss, menus_rss), "<= 1.15x"),
        ("  same, ratio to the empty window", "", "", "", ratio(game_rss, bare_rss), "<= 1.3x"),
    ]
    if sound:
        sound_rss = m(sound, "rss_sound") / 1024
        rows += [("resident memory 1 s after the first sounds (VmRSS), ratio to the window with menus",
                  mib(bare_rss), mib(menus_rss), mib(sound_rss), ratio(sound_rss, menus_rss), "<= 1.15x"),
                 ("  same, ratio to the empty window", "", "", "", ratio(sound_rss, bare_rss), "<= 1.3x")]
    rows += [
        ("shared libraries mapped 1 s after start-up", "%d" % len(bare[0]["libs"]), "%d" % len(menus[0]["libs"]),
         "%d" % len(game[0]["libs"]), "", ""),
    ]
    if sound:
        rows.append(("shared libraries mapped after the first sounds", "", "", "%d" % len(sound[0]["libs_sound"]),
                     "", ""))
    rows += [
        ("answer click -> panel on screen, no sound server", "", "", ms(median(lat)), "", "<= 16 ms"),
        ("  same, slowest of %d" % len(lat), "", "", ms(max(lat)), "", ""),
        ("  resolution (one read of the screen patch)", "", "", "%.2f ms" % res, "", ""),
    ]
    if over:
        rows += [("answer click -> panel, with sound, less the sound", "", "", ms(median(over)), "", "<= 16 ms"),
                 ("  same, slowest of %d" % len(over), "", "", ms(max(over)), "", ""),
                 ("  resolution", "", "", "%.2f ms" % sound_res, "", "")]
    else:
        rows.append(("answer with sound", "", "", "not run (no sound server)", "", ""))

    print()
    print("Medians of %d rounds (%d with sound); load average %.2f before, %.2f after; %d cores."
          % (len(game), len(sound), load_before[0], load_after[0], os.cpu_count()))
    print("Processor shares are of one core, from the scheduler's counts in nanoseconds.")
    print()
    head = ("measure", "empty window", "window with menus", "game", "ratio", "goal")
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
    line = lambda r: "| " + " | ".join(str(c).ljust(widths[i]) for i, c in enumerate(r)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    print()
    game_only = sorted(game[0]["libs"] - menus[0]["libs"])
    print("Libraries the game maps 1 s after start-up beyond the window with menus' (%d): %s"
          % (len(game_only), " ".join(game_only)))
    if sound:
        added = sorted(sound[0]["libs_sound"] - sound[0]["libs"])
        print("Libraries the first sounds added (%d): %s" % (len(added), " ".join(added)))


if __name__ == "__main__":
    main()
