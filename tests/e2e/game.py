# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Playing the real program: its folder, its process, what the accessibility tree
# says is on screen, and where to click, computed from the main window's design.
import math
import os
import shutil
import subprocess
import time
from dataclasses import dataclass

from harness import Failure, die_with_parent, wait_for

TWIPS_PER_PIXEL = 15.0

# The main window's design, in twips from the client area's top-left corner.
PORTRAIT_WIDTH = 4770          # Image1
COLUMN_WIDTH = 8145            # Image2, the quiz column
BUTTON_SIZE = (6405, 1845)     # Pulsante1(i), the size of the button picture
BUTTON_TOPS = (4140, 6000, 7860)
ROW_STEP = 300
PANEL_TOP, PANEL_SIZE = 3810, (9300, 6480)
HOTSPOT = (8370, 5580, 915, 855)  # Label4 inside the panel
MIN_OUTER_WIDTH, MIN_OUTER_HEIGHT = 15500, 11150
# The same in whole pixels, rounded up: the window is never smaller than the minimum.
MIN_OUTER_SIZE = (math.ceil(MIN_OUTER_WIDTH / 15), math.ceil(MIN_OUTER_HEIGHT / 15))

SPLASH_SIZE = (522, 574)


def px(twips):
    return twips / TWIPS_PER_PIXEL


def same_text(a, b):
    """Compares texts as a screen reader gets them: line breaks and runs of blanks as one blank."""
    return " ".join(a.split()) == " ".join(b.split())


@dataclass
class Node:
    role: str
    name: str
    showing: bool
    box: tuple  # x, y, width, height on the screen
    acc: object
    offset: tuple = (0, 0)  # from the program's own idea of the screen to the screen

    @property
    def centre(self):
        x, y, w, h = self.box
        return x + w / 2, y + h / 2


class MainWindowGeometry:
    """Where the layout puts the controls, from the client origin and the window's width."""

    def __init__(self, origin, outer_width_px):
        self.ox, self.oy = origin
        outer = outer_width_px * TWIPS_PER_PIXEL
        self.column_left = (outer - COLUMN_WIDTH + PORTRAIT_WIDTH) / 2

    def _box(self, left, top, width, height):
        return (self.ox + px(left), self.oy + px(top), px(width), px(height))

    def button(self, i):
        w, h = BUTTON_SIZE
        left = math.floor((COLUMN_WIDTH - w) / 2) + self.column_left + i * ROW_STEP
        return self._box(left, BUTTON_TOPS[i], w, h)

    def panel(self):
        return self._box(self.column_left, PANEL_TOP, *PANEL_SIZE)

    def hotspot(self):
        l, t, w, h = HOTSPOT
        return self._box(self.column_left + l, PANEL_TOP + t, w, h)

    @staticmethod
    def centre(box):
        x, y, w, h = box
        return x + w / 2, y + h / 2


def boxes_match(actual, expected, tolerance=1.0):
    return all(abs(a - e) <= tolerance for a, e in zip(actual, expected))


class ProgramFolder:
    """A copy of the executable with its own Files folder, so no two tests share a record file."""

    def __init__(self, session, executable, name="program"):
        self.session = session
        self.path = os.path.join(session.tmp, name)
        os.makedirs(self.path)
        self.exe = os.path.join(self.path, os.path.basename(executable))
        shutil.copy2(executable, self.exe)
        shutil.copytree(os.path.join(os.path.dirname(executable), "Files"), self.files)
        record = os.path.join(self.files, "Record.dat")
        if os.path.exists(record):
            os.remove(record)
        self.runs = 0

    @property
    def files(self):
        return os.path.join(self.path, "Files")

    @property
    def record_path(self):
        return os.path.join(self.files, "Record.dat")

    def write(self, name, data):
        with open(os.path.join(self.files, name), "wb") as f:
            f.write(data)

    def record(self):
        with open(self.record_path, "rb") as f:
            return f.read()

    def record_stamp(self):
        st = os.stat(self.record_path)
        return self.record(), st.st_ino, st.st_mtime_ns

    def launch(self):
        self.runs += 1
        return Run(self, self.runs)


class Run:
    """One process of the program, seen through the screen and the accessibility tree."""

    def __init__(self, folder, number):
        self.folder = folder
        self.session = session = folder.session
        env = dict(session.env, **session.program_env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_QPA_PLATFORM="wayland" if session.wayland else "xcb")
        self.log_path = os.path.join(session.tmp, f"program-{number}.log")
        self.proc = subprocess.Popen([folder.exe], cwd=session.tmp, env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=open(self.log_path, "wb"),
                                     preexec_fn=die_with_parent)
        session.procs.append((f"program-{number}", self.proc))
        self.pid = self.proc.pid
        self.started = time.monotonic()
        self._app = None

    # ---- process ----

    def alive(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=10):
        wait_for(f"the program (pid {self.pid}) to end", lambda: not self.alive(), timeout)
        return self.proc.returncode

    def must_be_alive(self):
        if not self.alive():
            raise Failure(f"the program ended (exit status {self.proc.returncode}); its output:\n" + self.log())

    def log(self):
        try:
            with open(self.log_path, errors="replace") as f:
                return f.read()[-4000:]
        except OSError:
            return ""

    # ---- windows ----

    def windows(self):
        return self.session.visible_windows(self.pid)

    def wait_window(self, title, timeout=10):
        def probe():
            self.must_be_alive()
            return self.windows().get(title)
        return wait_for(f'the window "{title}"', probe, timeout)

    def wait_no_window(self, title, timeout=10):
        wait_for(f'the window "{title}" to go', lambda: title not in self.windows(), timeout)

    def outer(self, title):
        """The window with its frame and title bar, (x, y, w, h) on the screen: the window
        manager's frame on X, the surface with the program's own decorations on Wayland."""
        x, y, w, h, wid = self.wait_window(title)
        return (x, y, w, h) if self.session.wayland else self.session.outer_box(wid)

    def client_size(self, title):
        """The window's client area, as the program sees it."""
        frames = [n for n in self.nodes() if n.name == title and n.role in ("frame", "dialog", "alert")]
        if not frames:
            raise Failure(f'no window "{title}" in the accessibility tree')
        return frames[0].box[2:]

    def stacking(self):
        """Titles of the program's windows, front to back."""
        return self.session.stacking(self.pid)

    # ---- accessibility ----

    def app(self):
        if self._app is None:
            def probe():
                self.must_be_alive()
                for app in self.session.pyatspi.Registry.getDesktop(0):
                    if app is not None and app.get_process_id() == self.pid:
                        return app
            self._app = wait_for(f"the program (pid {self.pid}) in the accessibility tree", probe)
        return self._app

    def nodes(self):
        pa = self.session.pyatspi
        found = []

        def extents(acc):
            try:
                e = acc.queryComponent().getExtents(pa.DESKTOP_COORDS)
                return (e.x, e.y, e.width, e.height)
            except NotImplementedError:
                return (0, 0, 0, 0)

        def walk(acc, offset):
            state = acc.getState()
            x, y, w, h = extents(acc)
            box = (x + offset[0], y + offset[1], w, h)
            found.append(Node(acc.getRoleName(), acc.name or "", state.contains(pa.STATE_SHOWING), box, acc,
                              offset))
            for child in acc:
                if child is not None:
                    walk(child, offset)

        app = self.app()
        tops = [child for child in app if child is not None]
        offsets = self._wayland_offsets(tops, extents) if self.session.wayland else {}
        found.append(Node(app.getRoleName(), app.name or "", app.getState().contains(pa.STATE_SHOWING),
                          extents(app), app))
        for i, top in enumerate(tops):
            walk(top, offsets.get(i, (0, 0)))
        return found

    def _wayland_offsets(self, tops, extents):
        """On Wayland a program does not know where its windows are: Qt counts a window's
        controls from where it asked the window to be. Weston's scene graph says where each
        window is; the program's decorations lie left, right and below by the same width,
        the title bar above. A popup menu lies where its window put it, in that window's
        coordinates."""
        windows = self.session.wayland_windows(self.pid)
        offsets, by_title = {}, {}
        for i, top in enumerate(tops):
            name = top.name or ""
            if name in windows:
                vx, vy, vw, vh = windows[name]
                x, y, w, h = extents(top)
                side = (vw - w) // 2
                offsets[i] = by_title[name] = (vx + side - x, vy + vh - h - side - y)
        owner = by_title.get("Stellaro", (0, 0))
        for i, top in enumerate(tops):
            offsets.setdefault(i, owner)
        return offsets

    def shown(self, role=None, name=None, nodes=None):
        return [n for n in (nodes if nodes is not None else self.nodes())
                if n.showing and (role is None or n.role == role) and (name is None or same_text(n.name, name))]

    def wait_shown(self, role, name, timeout=10):
        def probe():
            self.must_be_alive()
            found = self.shown(role, name)
            return found[0] if found else None
        return wait_for(f'{role} "{name}" on screen', probe, timeout)

    def wait_gone(self, role, name, timeout=10):
        def probe():
            self.must_be_alive()
            return not self.shown(role, name)
        wait_for(f'{role} "{name}" to go', probe, timeout)

    def texts(self):
        """What the player reads: the names of the shown labels, top to bottom."""
        return [n.name for n in sorted(self.shown("label"), key=lambda n: (n.box[1], n.box[0]))]

    # ---- the main window ----

    def main_client(self, nodes=None):
        """The client area of the main window (below the menu bar)."""
        nodes = nodes if nodes is not None else self.nodes()
        frames = [n for n in nodes if n.role == "frame" and n.name == "Stellaro"]
        if not frames:
            raise Failure("the main window is not in the accessibility tree")
        client = frames[0].acc[0]
        e = client.queryComponent().getExtents(self.session.pyatspi.DESKTOP_COORDS)
        return e.x + frames[0].offset[0], e.y + frames[0].offset[1]

    def geometry(self):
        # The layout centres the quiz column in the outer width, frame included.
        return MainWindowGeometry(self.main_client(), self.outer("Stellaro")[2])

    def panel(self):
        """The explanation panel: the picture box that holds the explanation and "Prosegui"."""
        for n in self.nodes():
            if n.role == "filler" and any(c is not None and c.name == "Prosegui" for c in n.acc):
                return n
        raise Failure("no explanation panel in the accessibility tree")

    def state(self):
        """A summary of the main window for comparisons and failure messages."""
        nodes = self.nodes()
        shown = self.shown(nodes=nodes)
        panel = [n for n in shown if n.role == "filler" and any(
            c is not None and c.name == "Prosegui" for c in n.acc)]
        return {
            "labels": [n.name for n in sorted((n for n in shown if n.role == "label"),
                                              key=lambda n: (n.box[1], n.box[0]))],
            "images": sorted(n.name for n in shown if n.role == "image"),
            "panel": panel[0].name if panel else None,
        }

    def click_node(self, node):
        self.session.click(*node.centre)

    # ---- menus and dialogs ----

    def menu(self, *path):
        """Chooses a menu command with the pointer, e.g. menu("File", "Esci")."""
        bar = self.wait_shown("menu item", path[0])
        self.click_node(bar)
        for item in path[1:]:
            self.click_node(self.wait_shown("menu item", item))

    def alert(self, title, timeout=10):
        return self.wait_shown("alert", title, timeout)

    def press(self, role, name, timeout=10):
        self.click_node(self.wait_shown(role, name, timeout))

    def focus_window(self, title):
        """Makes sure that keys reach the window. With no window manager nothing gives a
        new window the focus, so the test does; a window manager must give it by itself
        (on X the test waits for that; Wayland does not tell, what the keys do shows it)."""
        wid = self.wait_window(title)[4]
        if not self.session.window_manager:
            self.session.xdotool("windowfocus", "--sync", wid)
        elif not self.session.wayland:
            wait_for(f'the window manager to make "{title}" active', lambda: self.session.active_window() == wid)
