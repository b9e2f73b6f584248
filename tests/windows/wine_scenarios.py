# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program played under Wine as a player plays it: the splash, the main
# window at its size, a game with the keys, the record dialog, the record file byte for
# byte, the next set, a second start refused, a hidden record file, the sounds heard
# through the null sink, the menus and the web pages, and the portable zip and the
# installer as a player gets them.
#
# Usage: wine_scenarios.py SCENARIO BUILD_FOLDER SCREENSHOT_DIR
# Runs inside tests/windows/run.sh, which makes the display, the sound server and the
# Wine prefix.
import os
import subprocess
import sys
import time
import traceback
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))
sys.path.insert(0, os.path.join(here, "..", "support"))

import hearing  # noqa: E402
from scenarios import Recorder, StreamEvents  # noqa: E402
from wine_session import (Failure, ProgramFolder, Session, check, drive_c, wait_for,  # noqa: E402
                          windows_path)

MAIN, SPLASH, DIALOG = "Stellaro", "TemplateShape", "Nuovo record"
# The main window's outer size: 15500 x 11150 twips, in whole pixels.
OUTER_SIZE = (1034, 744)
SPLASH_SIZE = (522, 574)
# The desktop's colour, which shows through the splash's transparent pixels.
DESKTOP = (46, 107, 79)


def record_bytes(caption, score, serie):
    return (caption.encode("cp1252") + b"\r\n" + score.encode("cp1252") + b"\r\n" +
            f" {serie} ".encode() + b"\r\n")


def start(session, folder, priority=0):
    """Starts the program and waits for its main window, through the splash."""
    proc = session.start(folder.exe, priority=priority)
    main = session.painted(session.window(MAIN))
    session.gone(SPLASH)
    return proc, main


def play(session, main, answers, first_question=1):
    """Answers the questions with the keys 1, 2 and 3, and goes on to the next with Enter
    after each; input waits while the answer's sound plays."""
    for n, key in enumerate(answers, start=first_question):
        session.keys(main, str(key))
        session.keys(main, "Return", pause=0.3)


def ended(proc, timeout=20):
    wait_for("the program to end", lambda: proc.poll() is not None, timeout=timeout)
    return proc.returncode


# ---- Scenarios ----

def scenario_startup(session, build):
    """The splash with the desktop showing through its transparent pixels, then the main
    window alone, at its outer size; the first start writes the record file."""
    subprocess.run(["xsetroot", "-solid", "#%02x%02x%02x" % DESKTOP], check=True)
    folder = ProgramFolder(session, build)
    proc = session.start(folder.exe)
    splash = session.window(SPLASH)
    x, y, w, h = session.box(splash)
    check((w, h) == SPLASH_SIZE, f"the splash is {w}x{h}")
    # A corner of the picture is fully transparent; its middle is the emblem, once drawn.
    points = [(x + 3, y + 3), (x + w // 2, y + h // 2)]
    shot = wait_for("the splash's picture", lambda: (lambda s: s if session.pixels(s, points)[1] != DESKTOP
                                                     else None)(session.screenshot("splash")))
    corner, middle = session.pixels(shot, points)
    check(corner == DESKTOP, f"the splash's transparent corner shows {corner}, not the desktop")
    check(not session.windows(MAIN), "the main window shows together with the splash")

    main = session.window(MAIN)
    session.gone(SPLASH)
    x, y, w, h = session.box(main)
    check((w, h) == OUTER_SIZE, f"the main window is {w}x{h}, frame included; {OUTER_SIZE} expected")
    session.screenshot("main-window")
    check(folder.record() == record_bytes("Record: 0", "", 1), f"Record.dat holds {folder.record()!r}")
    check(proc.poll() is None, "the program ended")


def scenario_full_game(session, build):
    """A game played with the keys from the set file's answers: ten right, the verdict,
    the new record with an accented name, the record file in Windows-1252 with CR LF,
    the continue prompt and the next set."""
    folder = ProgramFolder(session, build)
    proc, main = start(session, folder)
    answers = folder.solutions(1)
    play(session, main, answers[:1])
    session.screenshot("first-answer")
    play(session, main, answers[1:], first_question=2)
    dialog = session.window(DIALOG)
    session.screenshot("new-record")
    session.type(dialog, "Maria di Màgdala e Betània")  # 26 characters; the record keeps 16
    session.keys(dialog, "Tab", "Return")
    session.gone(DIALOG)
    expected = record_bytes("Record: 1000 Maria di Màgdala", "1000", 1)
    wait_for("the record file", lambda: folder.record() == expected, timeout=10)
    check(b"M\xe0gdala" in folder.record(), "the accented name is not in Windows-1252")
    session.screenshot("verdict")

    # Continue: Sì plays the next set, and the file says so.
    session.keys(main, "Return")
    prompt = session.window("Continuare?")
    session.screenshot("continue-prompt")
    session.keys(prompt, "alt+s")
    session.gone("Continuare?")
    wait_for("set 2 in the record file", lambda: folder.record() == record_bytes(
        "Record: 1000 Maria di Màgdala", "1000", 2), timeout=10)
    session.screenshot("next-set")

    # The menu's Esci ends the program; the next start reads the record and plays set 3.
    session.keys(main, "alt+f", "e")
    check(ended(proc) == 0, f"the program ended with status {proc.returncode}")
    proc, main = start(session, folder)
    check(folder.record() == record_bytes("Record: 1000 Maria di Màgdala", "1000", 3),
          f"Record.dat holds {folder.record()!r}")
    session.screenshot("record-at-start")


def scenario_second_instance(session, build):
    """A second start while the game runs says so and ends; the first plays on."""
    folder = ProgramFolder(session, build)
    first, main = start(session, folder)
    record = folder.record()
    second = session.start(folder.exe, label="second")
    box = session.window("Attenzione")
    session.screenshot("already-running")
    check(not session.windows(SPLASH), "the second start showed its splash")
    session.keys(box, "Return")
    check(ended(second) == 0, f"the second start ended with status {second.returncode}")
    check(first.poll() is None, "the first instance ended")
    check(folder.record() == record, "the refused start touched the record file")
    # Once the first has ended, even by a kill, the game starts again.
    first.kill()
    first.wait()
    subprocess.run(["/usr/lib/wine/wineserver64", "-w"], timeout=60)
    third, _ = start(session, folder)
    check(third.poll() is None, "the game does not start after the first was killed")


def user_record():
    """The user's own copy of the record, in %APPDATA%\\Stellaro, if there is one."""
    for root, _, files in os.walk(os.path.join(drive_c(), "users")):
        if "Record.dat" in files and root.endswith(os.path.join("Roaming", "Stellaro")):
            return os.path.join(root, "Record.dat")
    return None


def scenario_hidden_record(session, build):
    """A record file marked hidden counts as missing: set 1 is played, no record shows,
    the file is left as it was, and the new record goes to the user's own copy."""
    folder = ProgramFolder(session, build)
    stored = record_bytes("Record: 900 Anna", "900", 2)
    folder.write("Record.dat", stored)
    status, out = session.wine("attrib", "+h", windows_path(folder.record_path))
    check(status == 0, f"attrib +h failed: {out}")
    proc, main = start(session, folder)
    # Set 1 is on show: its right answers make 1000 points, a new record over none (the
    # hidden file's 900 would have made it one too, but set 3 would have been played).
    play(session, main, folder.solutions(1))
    dialog = session.window(DIALOG)
    session.screenshot("record-over-hidden")
    session.type(dialog, "Zaccheo")
    session.keys(dialog, "Tab", "Return")
    session.gone(DIALOG)
    own = wait_for("the user's own copy of the record", user_record, timeout=10)
    check(open(own, "rb").read() == record_bytes("Record: 1000 Zaccheo", "1000", 1),
          f"the user's copy holds {open(own, 'rb').read()!r}")
    check(folder.record() == stored, f"the hidden record file changed: {folder.record()!r}")
    status, out = session.wine("attrib", windows_path(folder.record_path))
    check(status == 0 and "H" in out.split(windows_path(folder.record_path))[0],
          f"the record file is no longer hidden: {out!r}")


def scenario_sound(session, build):
    """An answer plays its WAV file whole through the system's WAV call; with the file
    missing, the system's default sound plays instead. Heard as the Linux scenarios
    hear them: every part, in order, none left out.

    Wine's own mixer, fed by threads that a busy machine delays, now and then runs dry
    and drops a few milliseconds after it (a real Windows mixes in a service of its own):
    the program hands the system the same file at every play, so a sound counts as
    heard whole when one of three plays of it is."""
    folder = ProgramFolder(session, build)
    proc, main = start(session, folder, priority=-10 if os.geteuid() == 0 else 0)
    answers = iter(enumerate(folder.solutions(1)))
    rec = Recorder(session)
    streams = StreamEvents(session)

    def play_until_whole(path, what, pick):
        hearings = []
        for attempt in range(3):
            n, right = next(answers)
            before = streams.ended
            mark = rec.mark()
            session.keys(main, str(pick(right)))
            wait_for(f"{what} to end", lambda: streams.ended > before and rec.quiet_for(0.2), timeout=10)
            rec.catch_up()
            whole, heard = hearing.judge(hearing.read_mono(path), rec.recordings(mark))
            print(f"{what}, question {n + 1}: " + "; ".join(map(str, heard)))
            session.keys(main, "Return")
            hearings += heard
            if whole:
                return
        raise Failure(f"{what} was not heard whole in three plays: " + "; ".join(map(str, hearings)))

    play_until_whole(os.path.join(folder.files, "Si.wav"), "Si.wav", lambda right: right)
    play_until_whole(os.path.join(folder.files, "No.wav"), "No.wav", lambda right: right % 3 + 1)
    # Si.wav gone: a right answer plays the system's default sound.
    os.remove(os.path.join(folder.files, "Si.wav"))
    play_until_whole(os.path.join(drive_c(), "windows", "media", "stellaro-test-default.wav"),
                     "the system's default sound in place of the missing Si.wav", lambda right: right)
    rec.stop()
    session.screenshot("after-default-sound")


def scenario_menus(session, build):
    """The web pages open in the browser through the shell; the information window opens
    and hands the main window back when closed."""
    folder = ProgramFolder(session, build)
    proc, main = start(session, folder)
    opened = os.path.join(drive_c(), "stellaro-tests", "opened.txt")
    if os.path.exists(opened):
        os.remove(opened)
    session.keys(main, "alt+c", "i")
    wait_for("the browser to be asked", lambda: os.path.exists(opened) and os.path.getsize(opened) > 0)
    with open(opened, encoding="utf-8", errors="replace") as f:
        asked = f.read()
    check("https://" in asked, f"the browser was asked for {asked!r}")
    # The browser took the activation: the main window gets it back, then the "?" menu
    # (the one after Donazione) opens the information window.
    session.activate(main)
    session.keys(main, "alt+d", "Right", "i")
    about = session.painted(session.window("Informazioni"))
    session.screenshot("about")
    check(not session.windows(MAIN), "the main window shows together with the information window")
    session.activate(about)
    session.keys(about, "alt+F4")
    session.gone("Informazioni")
    session.window(MAIN)


def scenario_portable_zip(session, build):
    """The portable zip unpacked anywhere plays, and keeps the record beside the program:
    here in a folder whose name the system's ANSI code page cannot spell."""
    zips = [f for f in os.listdir(build) if f.endswith("-windows-x64.zip")]
    check(len(zips) == 1, f"the build folder holds {zips}")
    where = os.path.join(session.root, "Giochi di Zoë Ω")
    with zipfile.ZipFile(os.path.join(build, zips[0])) as z:
        z.extractall(where)
    exe = os.path.join(where, "Stellaro", "Stellaro.exe")
    check(os.path.exists(exe), "the zip has no Stellaro\\Stellaro.exe")
    # Only the libraries it ships: nothing from the build's own paths.
    env_path = os.environ.pop("WINEPATH", None)
    try:
        proc = session.start(exe)
        session.painted(session.window(MAIN))
        session.screenshot("unpacked")
        record = os.path.join(where, "Stellaro", "Files", "Record.dat")
        wait_for("the record file beside the program", lambda: os.path.exists(record))
        check(proc.poll() is None, "the unpacked game ended")
    finally:
        if env_path is not None:
            os.environ["WINEPATH"] = env_path


def scenario_installer(session, build):
    """A silent install for every user, the Start menu and the list of installed apps,
    the game started from where it was installed keeping the record in the user's own
    folder, and a silent uninstall that leaves the record."""
    setups = [f for f in os.listdir(build) if f.endswith("-windows-x64-setup.exe")]
    check(len(setups) == 1, f"the build folder holds {setups}")
    installed = os.path.join(drive_c(), "Program Files", "Stellaro")
    status, out = session.wine(os.path.join(build, setups[0]), "/S")
    check(status == 0, f"the silent install ended with status {status}: {out}")
    exe = os.path.join(installed, "Stellaro.exe")
    wait_for("the installed program", lambda: os.path.exists(exe), timeout=60)
    key = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Stellaro"
    status, out = session.wine("reg", "query", key)
    for value in ("DisplayName    REG_SZ    Stellaro", "DisplayVersion    REG_SZ    1.0.15",
                  "Publisher    REG_SZ    Stellaro"):
        check(value in out, f"the list of installed apps lacks {value!r}: {out}")
    links = [os.path.join(root, f) for root, _, files in os.walk(drive_c())
             for f in files if f == "Stellaro.lnk"]
    check(links, "no Start menu entry")

    env_path = os.environ.pop("WINEPATH", None)
    try:
        proc = session.start(exe)
        main = session.painted(session.window(MAIN))
        session.gone(SPLASH)
        session.screenshot("installed")
        appdata = wait_for("the record in the user's folder", user_record)
        check(not os.path.exists(os.path.join(installed, "Files", "Record.dat")),
              "the installed copy wrote into its installed folder")
        session.keys(main, "alt+f", "e")
        ended(proc)
    finally:
        if env_path is not None:
            os.environ["WINEPATH"] = env_path

    status, out = session.wine(os.path.join(installed, "uninstall.exe"), "/S")
    check(status == 0, f"the silent uninstall ended with status {status}: {out}")
    # The uninstaller copies itself away and finishes from there.
    wait_for("the installed folder to go", lambda: not os.path.exists(installed), timeout=60)
    check(os.path.exists(appdata), "the uninstaller removed the player's record")
    status, out = session.wine("reg", "query", key)
    check(status != 0, f"the app is still listed: {out}")


SCENARIOS = {name[len("scenario_"):]: f for name, f in globals().items() if name.startswith("scenario_")}


def main(argv):
    scenario, build, shots = argv[1], os.path.abspath(argv[2]), os.path.abspath(argv[3])
    began = time.monotonic()
    with Session(scenario, shots) as session:
        try:
            SCENARIOS[scenario](session, build)
        except BaseException:
            traceback.print_exc()
            try:
                print("screenshot:", session.screenshot("failure"), file=sys.stderr)
                for name in sorted(os.listdir(session.tmp)):
                    if name.endswith(".log"):
                        with open(os.path.join(session.tmp, name), errors="replace") as f:
                            log = f.read()[-3000:]
                        if log:
                            print(f"--- {name} ---\n{log}", file=sys.stderr)
            except Exception as error:
                print(f"(no failure screenshot: {error})", file=sys.stderr)
            return 1
    print(f"{scenario}: passed in {time.monotonic() - began:.1f} s; screenshots in {shots}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
