# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program played under Wine on the display, sound server and prefix that
# tests/windows/run.sh made for the run: a copy of the program in a folder of its own on
# the prefix's drive C:, its windows found by their titles, keys and clicks given with
# xdotool, the screen read with ImageMagick, the sound recorded from the null sink.
import os
import re
import shutil
import subprocess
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


def windows_path(unix_path):
    """The path as the program sees it: the prefix's drive C: or Z:, the Unix root."""
    prefix_c = os.path.join(os.environ["WINEPREFIX"], "drive_c")
    path = os.path.abspath(unix_path)
    if path.startswith(prefix_c + os.sep):
        return "C:" + path[len(prefix_c):].replace("/", "\\")
    return "Z:" + path.replace("/", "\\")


class Session:
    def __init__(self, name, shots_dir):
        self.name = name
        self.shots_dir = shots_dir
        self.shot_count = 0
        self.root = os.path.join(os.environ["WINEPREFIX"], "drive_c", "stellaro-tests", name)
        shutil.rmtree(self.root, ignore_errors=True)
        os.makedirs(self.root)
        self.processes = []

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for proc in self.processes:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        # Whatever the program left running in the prefix (a message box of a refused
        # second start, say) ends with it.
        subprocess.run(["xdotool", "search", "--name", "."], capture_output=True)

    # ---- The program -------------------------------------------------------------------
    def wine(self, *args, cwd=None, check_status=True):
        result = subprocess.run([WINE, *args], cwd=cwd, capture_output=True, text=True,
                                encoding="utf-8", errors="replace")
        if check_status and result.returncode != 0:
            raise Failure(f"wine {' '.join(args)}: status {result.returncode}: {result.stderr.strip()}")
        return result

    def start(self, exe, cwd=None):
        proc = subprocess.Popen([WINE, exe], cwd=cwd or os.path.dirname(exe),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.processes.append(proc)
        return proc

    # ---- The screen ---------------------------------------------------------------------
    def xdotool(self, *args, check_status=True):
        result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True)
        if check_status and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def windows(self, title):
        """The X windows, mapped, whose title is exactly this one (Wine gives every
        top-level window an X window of the same title)."""
        out = self.xdotool("search", "--onlyvisible", "--name", f"^{re.escape(title)}$",
                           check_status=False)
        return [int(w) for w in out.split()]

    def window(self, title, timeout=20.0):
        return wait_for(f"the window '{title}'", lambda: (self.windows(title) or [None])[0],
                        timeout=timeout)

    def gone(self, title, timeout=20.0):
        wait_for(f"the window '{title}' to go", lambda: not self.windows(title), timeout=timeout)

    def box(self, wid):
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
    def pixel(shot, x, y):
        out = subprocess.run(["convert", f"{shot}[1x1+{x}+{y}]", "-format",
                              "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]", "info:"],
                             capture_output=True, text=True, check=True).stdout
        return tuple(int(v) for v in out.strip().split(","))

    def focus(self, wid):
        self.xdotool("windowactivate", "--sync", wid, check_status=False)
        self.xdotool("windowfocus", "--sync", wid)

    def key(self, wid, *keys, delay=0.15):
        for k in keys:
            self.xdotool("key", "--window", wid, k)
            time.sleep(delay)

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", int(x), int(y), check_status=False)
        self.xdotool("click", "1")
