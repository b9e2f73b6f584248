#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Speed and cost of the game beside a bare Qt Widgets window, on a private Xvfb.

Run through bench/run.sh, which builds the programs first. Each round starts the bare
window and the game once and measures:

  start-up      exec -> window mapped (bare); exec -> splash mapped and splash unmapped
                -> main window mapped (game), from the server's MapNotify/UnmapNotify
                events as bench/xwatch receives them (microsecond clock).
  processor     utime + stime from /proc/PID/stat (clock ticks, 10 ms each) over the
                splash's time on screen, ten idle seconds on a question, and ten
                seconds with the about window open and its credits scrolling.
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

CLK_TCK = os.sysconf("SC_CLK_TCK")
MAIN_TITLE = "Stellaro"
BARE_TITLE = "Bare window"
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

    def __init__(self, session, xwatch, program):
        self.proc = subprocess.Popen([xwatch, "launch", program], env=session.env,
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
            kind, ms, window, ticks, x, y, w, h, *name = line.split(" ")
            self.events.put(dict(kind=kind, ms=float(ms), window=window, ticks=int(ticks),
                                 x=int(x), y=int(y), w=int(w), h=int(h), name=" ".join(name).strip()))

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

    def ticks(self):
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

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
    t0, c0 = time.monotonic(), watched.ticks()
    time.sleep(seconds)
    t1, c1 = time.monotonic(), watched.ticks()
    return (c1 - c0) / CLK_TCK / (t1 - t0)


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


def bare_round(session, tools):
    w = Watched(session, tools["xwatch"], tools["bare"])
    try:
        e = w.wait_map(BARE_TITLE)
        time.sleep(1.0)
        return dict(map_ms=e["ms"], rss=w.rss_kib(), libs=w.libraries())
    finally:
        w.end()


def game_round(session, tools, answers, full=True):
    move(session, tools, *AWAY)
    w = Watched(session, tools["xwatch"], tools["game"])
    try:
        splash = w.next_event()
        if splash["kind"] != "map" or splash["name"] == "Attenzione":
            raise RuntimeError("the splash did not show first: %s" % splash)
        while True:
            e = w.next_event()
            if e["kind"] == "unmap" and e["window"] == splash["window"]:
                gone = e
                break
        main = w.wait_map(MAIN_TITLE)
        r = dict(splash_map=splash["ms"], splash_unmap=gone["ms"], main_map=main["ms"],
                 splash_cpu=(gone["ticks"] - splash["ticks"]) / CLK_TCK / ((gone["ms"] - splash["ms"]) / 1e3))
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
    bare, game, sound = [], [], []
    try:
        print("warming up (one uncounted start of each)...", file=sys.stderr)
        bare_round(session, tools)
        game_round(session, tools, answers=1, full=False)
        for i in range(args.rounds):
            print("round %d of %d..." % (i + 1, args.rounds), file=sys.stderr)
            bare.append(bare_round(session, tools))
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
    bare_map = m(bare, "map_ms")
    splash_map = m(game, "splash_map")
    splash_to_main = median([r["main_map"] - r["splash_unmap"] for r in game])
    startup = median([r["splash_map"] + r["main_map"] - r["splash_unmap"] for r in game])
    on_screen = median([r["splash_unmap"] - r["splash_map"] for r in game])
    bare_rss, game_rss = m(bare, "rss") / 1024, m(game, "rss") / 1024
    lat = [l[0] for r in game for l in r["latency"]]
    res = median([l[1] for r in game for l in r["latency"]])
    # With sound: a right answer plays Si.wav, a wrong one No.wav; take its length off.
    over = [l[0] - 1e3 * (si if l[2] else no) for r in sound for l in r["latency"]]
    sound_res = median([l[1] for r in sound for l in r["latency"]])

    rows = [
        ("start-up: exec -> first window mapped (bare: its window, game: the splash)", "%.1f ms" % bare_map,
         "%.1f ms" % splash_map, "%.2fx" % (splash_map / bare_map), "<= 1.25x"),
        ("start-up: splash unmapped -> main window mapped", "", "%.1f ms" % splash_to_main, "", ""),
        ("start-up less the splash's time on screen", "%.1f ms" % bare_map, "%.1f ms" % startup,
         "%.2fx" % (startup / bare_map), "<= 1.25x"),
        ("splash on screen (map -> unmap)", "", "%.0f ms" % on_screen, "", "101 x 20 ms"),
        ("processor, splash's wait", "", "%.2f %%" % (100 * m(game, "splash_cpu")), "", "< 2 %"),
        ("processor, idle on a question, 10 s", "", "%.2f %%" % (100 * m(game, "idle_cpu")), "", "0"),
        ("processor, about window scrolling, 10 s", "", "%.2f %%" % (100 * m(game, "about_cpu")), "", "< 3 %"),
        ("resident memory 1 s after start-up (VmRSS)", "%.1f MiB" % bare_rss, "%.1f MiB" % game_rss,
         "%.2fx" % (game_rss / bare_rss), "<= 1.3x"),
    ]
    if sound:
        sound_rss = m(sound, "rss_sound") / 1024
        rows.append(("resident memory 1 s after the first sounds (VmRSS)", "%.1f MiB" % bare_rss,
                     "%.1f MiB" % sound_rss, "%.2fx" % (sound_rss / bare_rss), "<= 1.3x"))
    rows += [
        ("shared libraries mapped 1 s after start-up", "%d" % len(bare[0]["libs"]), "%d" % len(game[0]["libs"]),
         "", ""),
    ]
    if sound:
        rows.append(("shared libraries mapped after the first sounds", "", "%d" % len(sound[0]["libs_sound"]),
                     "", ""))
    rows += [
        ("answer click -> panel on screen, no sound server", "", "%.1f ms" % median(lat), "", "<= 16 ms"),
        ("  same, slowest of %d" % len(lat), "", "%.1f ms" % max(lat), "", ""),
        ("  resolution (one read of the screen patch)", "", "%.2f ms" % res, "", ""),
    ]
    if over:
        rows += [("answer click -> panel, with sound, less the sound", "", "%.1f ms" % median(over), "",
                  "<= 16 ms"),
                 ("  same, slowest of %d" % len(over), "", "%.1f ms" % max(over), "", ""),
                 ("  resolution", "", "%.2f ms" % sound_res, "", "")]
    else:
        rows.append(("answer with sound", "", "not run (no sound server)", "", ""))

    print()
    print("Medians of %d rounds (%d with sound); load average %.2f before, %.2f after; %d cores."
          % (len(game), len(sound), load_before[0], load_after[0], os.cpu_count()))
    print("Processor shares are of one core; /proc counts in ticks of %d ms." % (1000 // CLK_TCK))
    print()
    head = ("measure", "bare window", "game", "ratio", "goal")
    widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(5)]
    line = lambda r: "| " + " | ".join(str(c).ljust(widths[i]) for i, c in enumerate(r)) + " |"
    print(line(head))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print(line(r))
    print()
    game_only = sorted(game[0]["libs"] - bare[0]["libs"])
    print("Libraries the game maps 1 s after start-up beyond the bare window's (%d): %s"
          % (len(game_only), " ".join(game_only)))
    if sound:
        added = sorted(sound[0]["libs_sound"] - sound[0]["libs"])
        print("Libraries the first sounds added (%d): %s" % (len(added), " ".join(added)))


if __name__ == "__main__":
    main()
