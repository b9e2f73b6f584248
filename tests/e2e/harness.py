# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The private desktop the end-to-end tests play on: a virtual display with a
# compositor, a session bus with the accessibility bus, a sound server whose null
# sink is recorded, and the real program started in a folder of its own.
# Everything started here is ended here, by process id, also when a test fails.
#
# Three desktops: "bare", an X display with a compositor and no window manager;
# "openbox", the same with the openbox window manager, which frames, places and
# focuses the windows; "weston", the Wayland compositor weston, whose output is a window
# on the virtual X display: the program speaks Wayland to weston, and the pointer and
# keys that xdotool gives the X display reach the program as Wayland input through
# weston's own seat. Where the windows lie on Wayland, weston's scene graph tells.
import ctypes
import ctypes.util
import glob
import importlib.util
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Tool -> Debian package, for a clear message when one is missing.
REQUIRED_TOOLS = {
    "Xvfb": "xvfb",
    "xcompmgr": "xcompmgr",
    "xdotool": "xdotool",
    "import": "imagemagick",
    "convert": "imagemagick",
    "compare": "imagemagick",
    "dbus-daemon": "dbus-bin (dbus-x11)",
    "dbus-send": "dbus-bin (dbus-x11)",
    "/usr/libexec/at-spi-bus-launcher": "at-spi2-core",
    "pulseaudio": "pulseaudio",
    "pactl": "pulseaudio-utils",
    "pacat": "pulseaudio-utils",
    "parecord": "pulseaudio-utils",
    "xprop": "x11-utils",
}
DESKTOP_TOOLS = {
    "openbox": {"openbox": "openbox"},
    "weston": {"weston": "weston", "weston-debug": "weston",
               "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so": "qt6-wayland"},
}
DESKTOPS = ("bare", "openbox", "weston")


class Failure(AssertionError):
    pass


def require_tools(desktop="bare"):
    tools = dict(REQUIRED_TOOLS, **DESKTOP_TOOLS.get(desktop, {}))
    missing = sorted({pkg for tool, pkg in tools.items() if not (shutil.which(tool) or glob.glob(tool))})
    # Only looked for: libatspi must not bind to a bus before ours exists.
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("python3-pyatspi (run with /usr/bin/python3)")
    if missing:
        raise Failure("the end-to-end tests need these packages: " + ", ".join(missing))


def die_with_parent():
    # A helper must not outlive a test process that was killed outright.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def wait_for(what, probe, timeout=10.0, interval=0.02):
    """Polls probe() until it returns something true; returns it. Fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        try:
            last = probe()
        except Failure:
            raise
        except Exception as error:  # a window or process between states
            last = error
        else:
            if last:
                return last
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.1f} s waiting for {what} (last seen: {last!r})")
        time.sleep(interval)


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


class _X11:
    """The few Xlib calls that no command-line tool offers."""

    def __init__(self, display):
        self.lib = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XGetSelectionOwner.restype = ctypes.c_ulong
        self.lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                        ctypes.POINTER(_XEvent)]
        self.lib.XFlush.argtypes = [ctypes.c_void_p]
        self.dpy = self.lib.XOpenDisplay(display.encode())
        if not self.dpy:
            raise Failure(f"cannot open display {display}")

    def selection_owned(self, name):
        atom = self.lib.XInternAtom(self.dpy, name.encode(), 0)
        return self.lib.XGetSelectionOwner(self.dpy, atom) != 0

    def compositor_running(self):
        return self.selection_owned("_NET_WM_CM_S0")

    def window_manager_running(self):
        return self.selection_owned("WM_S0")

    def ask_to_close(self, wid):
        """What a window manager's close button sends: WM_DELETE_WINDOW."""
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = wid
        event.xclient.message_type = self.lib.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.lib.XInternAtom(self.dpy, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not self.lib.XSendEvent(self.dpy, wid, 0, 0, ctypes.byref(event)):
            raise Failure(f"could not send WM_DELETE_WINDOW to window {wid}")
        self.lib.XFlush(self.dpy)

    def close(self):
        self.lib.XCloseDisplay(self.dpy)


class Session:
    """One display, buses and sound server for one test process."""

    def __init__(self, name, shots_dir, desktop="bare"):
        if desktop not in DESKTOPS:
            raise Failure(f"no desktop {desktop!r}; there are {', '.join(DESKTOPS)}")
        self.name = name
        self.shots_dir = shots_dir
        self.desktop = desktop
        self.wayland = desktop == "weston"
        # Whether something gives windows their place, frame and keyboard focus.
        self.window_manager = desktop != "bare"
        self.procs = []  # (label, Popen), ended in reverse order
        self.tmp = tempfile.mkdtemp(prefix=f"stellaro-e2e-{name}-")
        self.runtime = os.path.join(self.tmp, "run")
        self.home = os.path.join(self.tmp, "home")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.home)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
        }
        self.shot_count = 0
        self.program_env = {}  # what the program's environment has on top of env

    # ---- start and stop ----

    def _spawn(self, label, argv, pass_fds=(), **kw):
        proc = subprocess.Popen(argv, env=self.env, pass_fds=pass_fds, stdin=subprocess.DEVNULL,
                                stdout=kw.pop("stdout", subprocess.DEVNULL),
                                stderr=kw.pop("stderr", open(os.path.join(self.tmp, label + ".log"), "wb")),
                                preexec_fn=die_with_parent, **kw)
        self.procs.append((label, proc))
        return proc

    def _read_fd_line(self, fd, proc, what, timeout=10):
        data = b""
        deadline = time.monotonic() + timeout
        while not data.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or proc.poll() is not None:
                raise Failure(f"{what} did not start (see {self.tmp})")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 256)
                if not chunk:
                    raise Failure(f"{what} closed its pipe without an answer")
                data += chunk
        os.close(fd)
        return data.decode().strip()

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start(self):
        require_tools(self.desktop)
        # The display: Xvfb chooses a free number itself and tells it through the pipe.
        r, w = os.pipe()
        xvfb = self._spawn("xvfb", ["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24",
                                    "-nolisten", "tcp", "-noreset"], pass_fds=(w,))
        os.close(w)
        self.display = ":" + self._read_fd_line(r, xvfb, "Xvfb")
        self.env["DISPLAY"] = self.display
        if self.wayland:
            self._start_weston()
        else:
            self._spawn("xcompmgr", ["xcompmgr"])
            x11 = _X11(self.display)
            try:
                wait_for("the compositor", x11.compositor_running)
                if self.desktop == "openbox":
                    self._spawn("openbox", ["openbox", "--sm-disable"])
                    wait_for("the window manager", x11.window_manager_running)
            finally:
                x11.close()

        r, w = os.pipe()
        bus = self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                   f"--address=unix:path={self.runtime}/bus", f"--print-address={w}"],
                          pass_fds=(w,))
        os.close(w)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._read_fd_line(r, bus, "dbus-daemon")

        self._spawn("atspi", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True).returncode == 0)

        server = os.environ.get("STELLARO_E2E_SOUND", "pulseaudio")
        self.pipewire = server != "pulseaudio"
        if server == "pulseaudio":
            self._spawn("pulseaudio", ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                       "--use-pid-file=no", "--disallow-exit",
                                       "-L", "module-native-protocol-unix auth-anonymous=1",
                                       "-L", "module-null-sink sink_name=nullsink norewinds=1",
                                       "-L", "module-always-sink"])
        elif server in ("pipewire-pulse", "pipewire-alsa"):
            self._start_pipewire(alsa_layer=server == "pipewire-alsa")
        else:
            raise Failure(f"unknown STELLARO_E2E_SOUND {server!r}")
        self.env["PULSE_SERVER"] = f"unix:{self.runtime}/pulse/native"
        wait_for("the sound server", lambda: self.pactl("info").returncode == 0)
        self.pactl("set-default-sink", "nullsink")
        # A silent stream keeps the monitor flowing, so recordings keep their pauses.
        self._spawn("silence", ["pacat", "--playback", "-d", "nullsink", "--raw", "--format=s16le",
                                "--rate=44100", "--channels=2", "--latency-msec=20", "/dev/zero"])
        wait_for("the silent stream", lambda: "pacat" in self.pactl("list", "sink-inputs").stdout)

        # libatspi binds to the session bus of the environment when first used.
        os.environ.update(self.env)
        import pyatspi
        self.pyatspi = pyatspi

    def _start_weston(self):
        # A plain background, the panel at the foot, no screen lock, no animations and no
        # on-screen keyboard: screenshots show the program's windows over one colour, as
        # they are.
        config = os.path.join(self.tmp, "weston.ini")
        with open(config, "w") as f:
            f.write("[core]\nidle-time=0\n\n[shell]\nbackground-color=0xff336699\n"
                    "panel-position=bottom\nlocking=false\nanimation=none\nclose-animation=none\n"
                    "startup-animation=none\nfocus-animation=none\n\n[input-method]\npath=\n")
        socket = "wayland-e2e"
        self._spawn("weston", ["weston", "--backend=x11-backend.so", "--use-pixman", "--width=1280",
                               "--height=1024", f"--socket={socket}", "--debug", f"--config={config}"])
        wait_for("weston's socket", lambda: os.path.exists(os.path.join(self.runtime, socket)))
        self.env["WAYLAND_DISPLAY"] = socket
        # The shell's background covers the output once the desktop is up.
        wait_for("weston's desktop", lambda: "background for output" in self.scene_graph())
        # With no X window manager, keys go to the X window that has the input focus:
        # weston's output window, which covers the screen.
        wid = wait_for("weston's window", lambda: self.xdotool("search", "--class", "^Weston Compositor$",
                                                              check=False).split())
        self.xdotool("windowfocus", "--sync", wid[0])
        self._home_pointer()

    def _home_pointer(self):
        """Weston's X11 output takes pointer motion as steps from the last position it saw,
        and may miss the first motion altogether. Both pointers stop at the screen's edges:
        a sweep across the whole screen into the top-left corner brings both there, and
        from then on every step moves both alike. Checked by the cursor weston draws."""
        def cursor():
            m = re.search(r"cursor, [^\n]*\n\s*position: \((-?\d+), (-?\d+)\)", self.scene_graph())
            return (int(m.group(1)), int(m.group(2))) if m else None

        def resting_cursor():
            # Weston takes the X events in its own time.
            first = cursor()
            time.sleep(0.05)
            return first if first is not None and cursor() == first else None

        def agree():
            self.move(1279, 1023)
            self.move(0, 0)
            corner = wait_for("weston's cursor to rest", resting_cursor, timeout=3)
            self.move(200, 100)
            try:
                wait_for("weston's cursor to follow", lambda: cursor() == (corner[0] + 200, corner[1] + 100),
                         timeout=2)
                return True
            except Failure:
                return False
        wait_for("weston's pointer to follow the X pointer", agree, timeout=15, interval=0.2)
        # Weston draws the pointer into the screenshots: out of the way, in the top-right corner.
        self.move(1279, 0)

    def scene_graph(self):
        """What weston shows, as its debug stream "scene-graph" prints it."""
        out = subprocess.run(["weston-debug", "scene-graph"], env=self.env, capture_output=True,
                             text=True, timeout=5)
        return out.stdout

    def _start_pipewire(self, alsa_layer):
        """PipeWire as a desktop runs it, from the packages tests/e2e/pipewire/fetch.sh
        unpacked in STELLARO_PIPEWIRE_ROOT: the server with a null sink, WirePlumber to
        link the streams, and its PulseAudio layer, which the recording tools use and the
        program reaches through ALSA's PulseAudio plugin. With alsa_layer the program's
        ALSA default device is PipeWire's own ALSA plugin instead."""
        root = os.environ.get("STELLARO_PIPEWIRE_ROOT", "")
        lib = os.path.join(root, "usr", "lib", "x86_64-linux-gnu")
        if not os.path.isfile(os.path.join(root, "usr", "bin", "pipewire")):
            raise Failure(f"no unpacked PipeWire in STELLARO_PIPEWIRE_ROOT={root!r} (tests/e2e/pipewire/fetch.sh)")
        conf = os.path.join(self.tmp, "pipewire")
        shutil.copytree(os.path.join(root, "usr", "share", "pipewire"), conf)
        os.makedirs(os.path.join(conf, "pipewire.conf.d"), exist_ok=True)
        with open(os.path.join(conf, "pipewire.conf.d", "null-sink.conf"), "w") as f:
            f.write("""context.objects = [
    { factory = adapter
        args = {
            factory.name = support.null-audio-sink
            node.name = "nullsink"
            node.description = "Null sink"
            media.class = "Audio/Sink"
            audio.position = "FL,FR"
            monitor.channel-volumes = true
            object.linger = true
        }
    }
]
""")
        # PipeWire's own settings for a virtual machine, which cannot keep to shorter
        # periods: the graph never runs in less than 1024 frames (21 ms), whatever a
        # stream asks for. On a machine shared with other work, the test's own streams'
        # 20 ms had it run in 256 frames (5.3 ms), a period missed now and then, with
        # parts of a sound lost or doubled for every player alike, PipeWire's own too.
        with open(os.path.join(conf, "pipewire.conf.d", "quantum.conf"), "w") as f:
            f.write("context.properties = { default.clock.min-quantum = 1024 }\n")
        os.makedirs(os.path.join(conf, "pipewire-pulse.conf.d"), exist_ok=True)
        with open(os.path.join(conf, "pipewire-pulse.conf.d", "quantum.conf"), "w") as f:
            f.write("pulse.properties = { pulse.min.quantum = 1024/48000 }\n")
        self.env.update(LD_LIBRARY_PATH=lib, SPA_PLUGIN_DIR=os.path.join(lib, "spa-0.2"),
                        PIPEWIRE_MODULE_DIR=os.path.join(lib, "pipewire-0.3"), PIPEWIRE_CONFIG_DIR=conf,
                        WIREPLUMBER_MODULE_DIR=os.path.join(lib, "wireplumber-0.4"),
                        WIREPLUMBER_CONFIG_DIR=os.path.join(root, "usr", "share", "wireplumber"),
                        WIREPLUMBER_DATA_DIR=os.path.join(root, "usr", "share", "wireplumber"))
        bin_dir = os.path.join(root, "usr", "bin")
        self._spawn("pipewire", [os.path.join(bin_dir, "pipewire")])
        wait_for("PipeWire's socket", lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")))
        self._spawn("wireplumber", [os.path.join(bin_dir, "wireplumber")])
        self._spawn("pipewire-pulse", [os.path.join(bin_dir, "pipewire-pulse")])
        if alsa_layer:
            # The system's ALSA configuration, then PipeWire's layer as the default device,
            # its plugins taken from the unpacked packages.
            alsa_conf = os.path.join(self.tmp, "alsa-pipewire.conf")
            plugins = os.path.join(lib, "alsa-lib")
            with open(alsa_conf, "w") as f:
                f.write(f'pcm_type.pipewire {{ lib "{plugins}/libasound_module_pcm_pipewire.so" }}\n'
                        f'ctl_type.pipewire {{ lib "{plugins}/libasound_module_ctl_pipewire.so" }}\n')
                for name in ("50-pipewire.conf", "99-pipewire-default.conf"):
                    with open(os.path.join(root, "usr", "share", "alsa", "alsa.conf.d", name)) as part:
                        f.write(part.read())
            self.program_env["ALSA_CONFIG_PATH"] = "/usr/share/alsa/alsa.conf:" + alsa_conf
            # As on a desktop without ALSA's PulseAudio plugin: that plugin would make
            # itself the default device as soon as it sees a PulseAudio server running.
            self.program_env["PULSE_SERVER"] = f"unix:{self.tmp}/no-pulseaudio-for-alsa"

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], env=self.env, capture_output=True, text=True)

    def close(self):
        for label, proc in reversed(self.procs):
            _end(proc)
        self.procs.clear()
        # Helpers the buses started for us (at-spi2-registryd, the accessibility bus's
        # daemon) are not our children: they carry our private runtime folder.
        for pid in _pids_with_env("XDG_RUNTIME_DIR", self.runtime):
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 3
        while _pids_with_env("XDG_RUNTIME_DIR", self.runtime) and time.monotonic() < deadline:
            time.sleep(0.02)
        for pid in _pids_with_env("XDG_RUNTIME_DIR", self.runtime):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if os.environ.get("STELLARO_E2E_KEEP"):
            print(f"kept {self.tmp}", file=sys.stderr)
        else:
            shutil.rmtree(self.tmp, ignore_errors=True)

    # ---- the screen ----

    def screenshot(self, label):
        os.makedirs(self.shots_dir, exist_ok=True)
        self.shot_count += 1
        path = os.path.join(self.shots_dir, f"{self.name}-{self.shot_count:02d}-{label}.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return path

    def close_window(self, wid, outer_box):
        """Asks for the window to be closed as the player does with its close button: on
        Wayland the close button of the frame the program draws itself (at the top right
        of the window's outer box), on X the window manager's close binding, or with no
        window manager the request a window manager sends."""
        if self.wayland:
            x, y, w, h = outer_box
            self.click(x + w - 16, y + 15)
            return
        if self.window_manager:
            self.xdotool("key", "--clearmodifiers", "alt+F4")  # openbox's Close
            return
        x11 = _X11(self.display)
        try:
            x11.ask_to_close(wid)
        finally:
            x11.close()

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise Failure(f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def visible_windows(self, pid):
        """{title: (x, y, w, h, id)} of the mapped top-level windows of one process: the
        client area on X (id the X window), the whole surface on Wayland (id None)."""
        if self.wayland:
            return {title: box + (None,) for title, box in self.wayland_windows(pid).items()}
        out = self.xdotool("search", "--onlyvisible", "--pid", pid, check=False)
        windows = {}
        for wid in out.split():
            name = self.xdotool("getwindowname", wid, check=False)
            # xwininfo, not xdotool's geometry: under a window manager that reparents,
            # xdotool gives the client's position less its offset inside the frame.
            box = self.client_box(wid)
            if box:
                windows[name] = box + (int(wid),)
        return windows

    def wayland_windows(self, pid):
        """{title: (x, y, w, h)} of the top-level surfaces of one process that weston shows,
        window decorations drawn by the program included."""
        windows = {}
        graph = self.scene_graph()
        pattern = re.compile(r"View \d+ \(role xdg_toplevel, PID (\d+), surface ID \d+, "
                             r"top-level window '(.*)' of [^\n]*\n\s*position: \((-?\d+), (-?\d+)\) -> "
                             r"\((-?\d+), (-?\d+)\)")
        for m in pattern.finditer(graph):
            if int(m.group(1)) == pid:
                x1, y1, x2, y2 = map(int, m.groups()[2:])
                windows[m.group(2)] = (x1, y1, x2 - x1, y2 - y1)
        return windows

    def outer_box(self, wid):
        """The window with the frame its window manager put round it, on X."""
        x, y, w, h = self.client_box(wid)
        out = subprocess.run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"], env=self.env,
                             capture_output=True, text=True).stdout
        m = re.search(r"= (\d+), (\d+), (\d+), (\d+)", out)
        left, right, top, bottom = map(int, m.groups()) if m else (0, 0, 0, 0)
        return x - left, y - top, w + left + right, h + top + bottom

    def client_box(self, wid):
        """(x, y, w, h) of an X window's client area on the screen; None once it is gone."""
        out = subprocess.run(["xwininfo", "-id", str(wid)], env=self.env, capture_output=True, text=True).stdout
        values = [re.search(rf"{key}:\s+(-?\d+)", out)
                  for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        return tuple(int(v.group(1)) for v in values) if all(values) else None

    def stacking(self, pid):
        """Titles of the process's top-level windows, front to back, as the window manager
        or the compositor stacks them."""
        if self.wayland:
            graph = self.scene_graph()
            return [m.group(2) for m in re.finditer(r"role xdg_toplevel, PID (\d+), surface ID \d+, "
                                                      r"top-level window '(.*)' of ", graph)
                    if int(m.group(1)) == pid]
        out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], env=self.env,
                             capture_output=True, text=True).stdout
        ids = [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out)]
        titles = {wid: title for title, (*_, wid) in self.visible_windows(pid).items()}
        return [titles[wid] for wid in reversed(ids) if wid in titles]

    def net_wm_state(self, wid):
        out = subprocess.run(["xprop", "-id", str(wid), "_NET_WM_STATE"], env=self.env,
                             capture_output=True, text=True).stdout
        return set(re.findall(r"_NET_WM_STATE_\w+", out))

    def active_window(self):
        """The X window the window manager made active, or None."""
        out = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], env=self.env,
                             capture_output=True, text=True).stdout
        m = re.search(r"window id # (0x[0-9a-f]+)", out)
        return int(m.group(1), 16) if m and int(m.group(1), 16) else None

    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def move(self, x, y):
        x, y = int(round(x)), int(round(y))
        # --sync to where the pointer already is would wait for ever.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    # Two clicks at one place closer together than this are a double click, which the
    # game takes as one click: a player clicking twice on purpose is slower.
    DOUBLE_CLICK_GAP = 0.45

    def click(self, x, y):
        self.move(x, y)
        last = getattr(self, "_last_click", None)
        if last and abs(last[0] - x) <= 5 and abs(last[1] - y) <= 5:
            wait = last[2] + self.DOUBLE_CLICK_GAP - time.monotonic()
            if wait > 0:
                time.sleep(wait)
        self.xdotool("click", "1")
        self._last_click = (x, y, time.monotonic())

    def difference(self, shot, box, picture):
        """How far the screen in box is from picture laid on the screen's background
        (normalised RMS error, 0 = the same)."""
        x, y, w, h = box
        background = subprocess.run(["convert", shot, "-format", "%[pixel:p{1,1}]", "info:"],
                                    capture_output=True, text=True, check=True).stdout.strip()
        reference = os.path.join(self.tmp, "reference.png")
        subprocess.run(["convert", picture, "-background", background, "-flatten", reference], check=True)
        out = subprocess.run(["compare", "-metric", "RMSE", reference,
                              f"{shot}[{w}x{h}+{x}+{y}]", "null:"], capture_output=True, text=True)
        # "1234.5 (0.0188)" on stderr; status 1 only says the pictures differ.
        return float(out.stderr.split("(")[1].split(")")[0])


def _end(proc, grace=3.0):
    if proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def _pids_with_env(key, value):
    needle = b"\0" + f"{key}={value}".encode() + b"\0"
    found = []
    me = os.getpid()
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == me:
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if needle in b"\0" + f.read() + b"\0":
                    found.append(int(entry))
        except OSError:
            pass
    return found
