# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program played under Wine on the display, sound server and prefix that
# tests/windows/run.sh made for the run: a copy of the program in a folder of its own on
# the prefix's drive C:, its windows found by their titles (Wine gives every top-level
# window an X window of the same title), keys given with xdotool, the screen read with
# ImageMagick, files read where the program wrote them.
import os
import re
import shutil
import subprocess
import tempfile
import time

WINE = os.environ.get("WINE", "/usr/lib/wine/wine64")
WINESERVER = os.environ.get("WINESERVER", "/usr/lib/wine/wineserver64")


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=20.0, interval=0.05):
    """Polls probe until it gives something true, and returns it; fails after timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def drive_c():
    return os.path.join(os.environ["WINEPREFIX"], "drive_c")


def windows_path(unix_path):
    """The path as the program sees it: on the prefix's drive C:, else on Z:, the Unix root."""
    path = os.path.abspath(unix_path)
    if path.startswith(drive_c() + os.sep):
        return "C:" + path[len(drive_c()):].replace("/", "\\")
    return "Z:" + path.replace("/", "\\")


class Session:
    """One scenario's folder on drive C:, its screenshots, and the programs it started."""

    def __init__(self, name, shots_dir):
        self.name = name
        self.shots_dir = shots_dir
        self.shot_count = 0
        self.root = os.path.join(drive_c(), "stellaro-tests", name)
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self.root)
        # The user's own copy of the record is the user's, shared by every copy of the
        # game: a scenario starts without one.
        users = os.path.join(drive_c(), "users")
        for user in os.listdir(users) if os.path.isdir(users) else []:
            shutil.rmtree(os.path.join(users, user, "AppData", "Roaming", "Stellaro"), ignore_errors=True)
        # What the sound recorder of the Linux scenarios needs of a session.
        self.tmp = tempfile.mkdtemp(prefix=f"stellaro-wine-{name}-")
        self.env = dict(os.environ)
        self.procs = []
        self.pipewire = False  # the sound server is PulseAudio

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for _, proc in self.procs:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        # Whatever the scenario left open in the prefix ends with it: the next scenario
        # starts on a quiet prefix.
        subprocess.run([WINESERVER, "-k"], capture_output=True)
        subprocess.run([WINESERVER, "-w"], capture_output=True)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def wine(self, *args, cwd=None):
        """Runs a Windows program to its end; its exit status and output."""
        result = subprocess.run([WINE, *args], cwd=cwd or self.root, capture_output=True,
                                text=True, encoding="utf-8", errors="replace", timeout=120)
        return result.returncode, result.stdout + result.stderr

    def start(self, exe, label="program", priority=0):
        """Starts the program; a negative priority (root only) runs it, and the Wine
        server it starts, ahead of whatever else loads the machine."""
        log = open(os.path.join(self.tmp, f"{label}-{len(self.procs)}.log"), "wb")
        argv = ["nice", "-n", str(priority), WINE, exe] if priority else [WINE, exe]
        proc = subprocess.Popen(argv, cwd=os.path.dirname(exe), stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT)
        self.procs.append((label, proc))
        return proc

    # ---- The screen ----
    def xdotool(self, *args, check_status=True):
        result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
        if check_status and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def windows(self, title):
        """The mapped X windows titled exactly so."""
        out = self.xdotool("search", "--onlyvisible", "--name", f"^{re.escape(title)}$",
                           check_status=False)
        return [int(w) for w in out.split()]

    def window(self, title, timeout=30.0):
        return wait_for(f"the window '{title}'", lambda: (self.windows(title) or [None])[0],
                        timeout=timeout)

    def gone(self, title, timeout=30.0):
        wait_for(f"the window '{title}' to go", lambda: not self.windows(title), timeout=timeout)

    @staticmethod
    def box(wid):
        """(x, y, w, h) of an X window on the screen; None once it is gone."""
        out = subprocess.run(["xwininfo", "-id", str(wid)], capture_output=True, text=True).stdout
        values = [re.search(rf"{key}:\s+(-?\d+)", out)
                  for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        return tuple(int(v.group(1)) for v in values) if all(values) else None

    def screenshot(self, label):
        os.makedirs(self.shots_dir, exist_ok=True)
        self.shot_count += 1
        path = os.path.join(self.shots_dir, f"wine-{self.name}-{self.shot_count:02d}-{label}.png")
        subprocess.run(["import", "-window", "root", path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    @staticmethod
    def pixels(shot, points):
        """The colours (r, g, b) of the shot at the given points."""
        args = []
        for x, y in points:
            args += ["(", f"{shot}[1x1+{x}+{y}]", ")"]
        out = subprocess.run(["convert", *args, "-append", "-depth", "8", "txt:-"],
                             capture_output=True, text=True, check=True).stdout
        return [tuple(int(v) for v in m.groups())
                for m in re.finditer(r"^\d+,\d+: \((\d+),(\d+),(\d+)", out, re.MULTILINE)]

    def focus(self, wid):
        self.xdotool("windowfocus", "--sync", wid)

    def activate(self, wid):
        """Makes the window the active one, as a click on its title bar does: with no
        window manager, Wine takes a window that lost the activation back only so."""
        x, y, w, _ = self.box(wid)
        self.xdotool("mousemove", "--sync", x + w // 2, y + 8, check_status=False)
        self.xdotool("click", "1")
        time.sleep(0.3)

    def keys(self, wid, *keys, pause=0.2):
        """Keys typed into a window, which gets the focus first (once: a menu the keys
        open would close on a new focus)."""
        self.focus(wid)
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)
            time.sleep(pause)

    def painted(self, wid, timeout=30.0):
        """Waits until the window's middle shows something other than the desktop."""
        x, y, w, h = self.box(wid)
        points = [(x + w // 2, y + h // 2), (0, 0)]

        def drawn():
            shot = os.path.join(self.tmp, "probe.png")
            subprocess.run(["import", "-window", "root", shot], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            middle, desktop = self.pixels(shot, points)
            return middle != desktop
        wait_for("the window to be drawn", drawn, timeout=timeout)
        return wid

    def type(self, wid, text):
        self.focus(wid)
        self.xdotool("type", "--delay", "40", text)


class ProgramFolder:
    """A copy of the program with its own Files folder, as a player unpacks it."""

    def __init__(self, session, build, name="Stellaro"):
        self.path = os.path.join(session.root, name)
        os.makedirs(self.path)
        self.exe = os.path.join(self.path, "Stellaro.exe")
        shutil.copy2(os.path.join(build, "Stellaro.exe"), self.exe)
        shutil.copytree(os.path.join(build, "Files"), self.files)
        if os.path.exists(self.record_path):
            os.remove(self.record_path)

    @property
    def files(self):
        return os.path.join(self.path, "Files")

    @property
    def record_path(self):
        return os.path.join(self.files, "Record.dat")

    def record(self):
        with open(self.record_path, "rb") as f:
            return f.read()

    def write(self, name, data):
        with open(os.path.join(self.files, name), "wb") as f:
            f.write(data)

    def solutions(self, number):
        """The right answers of a question set file, as the game reads them (lines 41 to 50)."""
        with open(os.path.join(self.files, f"D{number}.dat"), "rb") as f:
            lines = f.read().split(b"\r\n")
        return [int(line) for line in lines[40:50]]
