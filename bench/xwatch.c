// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark's eyes and hands on the X display, timed with the monotonic clock.
//
//   xwatch launch PROGRAM [ARGS...]
//       Watches the root window for top-level windows being mapped and unmapped,
//       then starts PROGRAM. Prints one line per event, to stdout:
//         start PID
//         map|unmap MS WINDOW TICKS NS X Y W H NAME
//       MS is the time since just before the fork, in milliseconds; TICKS is the
//       program's processor time (utime + stime, clock ticks) and NS the same time in
//       nanoseconds (the scheduler's count of its threads alive then), read from /proc
//       at that moment. The events come from the server as it maps the window, so their time
//       is exact to the scheduling of this process (microseconds when idle).
//       Runs until the program ends (or this process is killed).
//
//   xwatch click X Y RX RY RW RH [TIMEOUT_MS]
//       Moves the pointer to X,Y if it is not there, takes the root window's pixels
//       in the rectangle RX,RY,RW,RH, clicks button 1 through XTEST and reads the
//       rectangle back as fast as the server answers until it changes. Prints
//         changed MS POLLS   or   timeout MS POLLS
//       MS from the button release to the first read that differs; the mean time of
//       one read (MS / POLLS) is the resolution.
//
//   xwatch move X Y
//       Moves the pointer through XTEST.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// From libXtst; declared here so that only the run-time library is needed.
extern int XTestFakeButtonEvent(Display*, unsigned int button, int is_press, unsigned long delay);
extern int XTestFakeMotionEvent(Display*, int screen, int x, int y, unsigned long delay);

static double nowMs(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static long cpuTicks(pid_t pid) {
    char path[64], buf[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f) return -1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    // The command name may hold blanks: fields are counted after its closing parenthesis.
    char* p = strrchr(buf, ')');
    if (!p) return -1;
    unsigned long utime = 0, stime = 0;
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        return -1;
    return (long)(utime + stime);
}

// The processor time of the program's threads, in nanoseconds, from the scheduler's
// statistics: the clock ticks of /proc/PID/stat are 10 ms, too coarse for a program that
// is mostly asleep. Threads that have ended are not counted.
static long long cpuNs(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    if (!tasks) return -1;
    long long total = 0;
    struct dirent* t;
    while ((t = readdir(tasks)) != NULL) {
        if (t->d_name[0] == '.') continue;
        char stat[128];
        snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", (int)pid, t->d_name);
        FILE* f = fopen(stat, "r");
        if (!f) continue;
        long long ns = 0;
        if (fscanf(f, "%lld", &ns) == 1) total += ns;
        fclose(f);
    }
    closedir(tasks);
    return total;
}

static void windowName(Display* d, Window w, char* out, size_t size) {
    out[0] = 0;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = NULL;
    const Atom names[2] = {XInternAtom(d, "_NET_WM_NAME", False), XA_WM_NAME};
    for (int i = 0; i < 2 && !out[0]; ++i) {
        if (XGetWindowProperty(d, w, names[i], 0, 256, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data) {
            if (format == 8) snprintf(out, size, "%s", (const char*)data);
            XFree(data);
            data = NULL;
        }
    }
    for (char* c = out; *c; ++c)
        if (*c == '\n' || *c == '\r') *c = ' ';
}

static int ignoreErrors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;  // a window may be gone by the time we ask about it
}

static int launch(char** argv) {
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xwatch: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);

    const double t0 = nowMs();
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        close(ConnectionNumber(d));
        execvp(argv[0], argv);
        _exit(127);
    }
    printf("start %d\n", (int)pid);
    fflush(stdout);

    const int fd = ConnectionNumber(d);
    for (;;) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            const double t = nowMs() - t0;
            const long ticks = cpuTicks(pid);
            const long long ns = cpuNs(pid);
            Window w;
            const char* kind;
            if (e.type == MapNotify) {
                w = e.xmap.window;
                kind = "map";
            } else if (e.type == UnmapNotify) {
                w = e.xunmap.window;
                kind = "unmap";
            } else {
                continue;
            }
            char name[512];
            windowName(d, w, name, sizeof name);
            XWindowAttributes a;
            memset(&a, 0, sizeof a);
            XGetWindowAttributes(d, w, &a);
            printf("%s %.3f 0x%lx %ld %lld %d %d %d %d %s\n", kind, t, (unsigned long)w, ticks, ns,
                   a.x, a.y, a.width, a.height, name);
            fflush(stdout);
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {0, 100000};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
    XCloseDisplay(d);
    return 0;
}

static void pointerTo(Display* d, int x, int y) {
    Window rootRet, child;
    int rx, ry, wx, wy;
    unsigned int mask;
    XQueryPointer(d, DefaultRootWindow(d), &rootRet, &child, &rx, &ry, &wx, &wy, &mask);
    if (rx != x || ry != y) XTestFakeMotionEvent(d, DefaultScreen(d), x, y, 0);
    XSync(d, False);
}

static int click(int x, int y, int rx, int ry, int rw, int rh, double timeoutMs) {
    Display* d = XOpenDisplay(NULL);
    if (!d) return 2;
    const Window root = DefaultRootWindow(d);
    pointerTo(d, x, y);
    XImage* before = XGetImage(d, root, rx, ry, rw, rh, AllPlanes, ZPixmap);
    if (!before) return 2;
    const size_t bytes = (size_t)before->bytes_per_line * rh;

    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    const double t0 = nowMs();
    XFlush(d);
    long polls = 0;
    int changed = 0;
    double t = 0;
    while (!changed && t < timeoutMs) {
        XImage* now = XGetImage(d, root, rx, ry, rw, rh, AllPlanes, ZPixmap);
        t = nowMs() - t0;
        ++polls;
        if (now) {
            changed = memcmp(now->data, before->data, bytes) != 0;
            XDestroyImage(now);
        }
    }
    printf("%s %.3f %ld\n", changed ? "changed" : "timeout", t, polls);
    XDestroyImage(before);
    XCloseDisplay(d);
    return changed ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc >= 3 && strcmp(argv[1], "launch") == 0) return launch(argv + 2);
    if (argc >= 8 && strcmp(argv[1], "click") == 0) {
        const double timeout = argc >= 9 ? atof(argv[8]) : 5000;
        return click(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]),
                     atoi(argv[7]), timeout);
    }
    if (argc == 4 && strcmp(argv[1], "move") == 0) {
        Display* d = XOpenDisplay(NULL);
        if (!d) return 2;
        pointerTo(d, atoi(argv[2]), atoi(argv[3]));
        XCloseDisplay(d);
        return 0;
    }
    fprintf(
        stderr,
        "usage: xwatch launch PROGRAM [ARGS...] | click X Y RX RY RW RH [TIMEOUT_MS] | move X Y\n");
    return 2;
}
