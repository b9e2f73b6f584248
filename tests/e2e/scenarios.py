# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game played as a player plays it: the real executable on its own display,
# driven with the pointer and the keyboard, checked through the accessibility tree,
# screenshots, the sound that reaches the speakers and the files it writes.
#
# Usage: scenarios.py SCENARIO PROGRAM SCREENSHOT_DIR [DESKTOP]
# DESKTOP is bare (no window manager, the default), openbox or weston (see harness.py).
import array
import glob
import os
import re
import signal
import subprocess
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))

import fixtures  # noqa: E402
import hearing  # noqa: E402
from game import (COLUMN_WIDTH, MIN_OUTER_SIZE, SPLASH_SIZE, ProgramFolder, Run, boxes_match,  # noqa: E402
                  px, same_text)
from harness import DESKTOPS, Failure, Session, wait_for  # noqa: E402

VERDICT_GOOD = "\rComplimenti!!!\r\rHai una buona conoscenza del Vangelo!"
VERDICT_MIDDLE = ("Hai risposto ad alcune domande ma alcuni argomenti ancora non li conosci affatto!\r\r"
                  "Prova ad approfondire maggiormente il Vangelo...")
VERDICT_POOR = ("\rNon conosci affatto il Vangelo!\r\r"
                "Non credi che sia il momento di dargli una \"sbirciatina\"?")


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---- playing ----

def prepare(session, program, sets=None, record=None):
    """A program folder with the fixture sets 1 and 2, or with the given {file name: bytes}
    instead; sets={} leaves the shipped sets in place."""
    folder = ProgramFolder(session, program)
    if sets is None:
        sets = {"D1.dat": fixtures.set_one().to_bytes(), "D2.dat": fixtures.set_two().to_bytes()}
    for name, data in sets.items():
        folder.write(name, data)
    if record is not None:
        folder.write("Record.dat", record)
    return folder


def start(folder, click_splash=False):
    """Starts the program and waits for its main window, through the splash."""
    run = folder.launch()
    if click_splash:
        x, y, w, h, _ = run.wait_window("TemplateShape")
        run.session.click(x + w / 2, y + h / 2)
    run.wait_window("Stellaro", timeout=15)
    run.wait_shown("label", "Domanda 1")
    return run


def question_on_show(run, n, question):
    """Waits until question n is on show with its texts, the panel and markers hidden."""
    def probe():
        run.must_be_alive()
        s = run.state()
        wanted = [f"Domanda {n}", question.text, *question.answers]
        ok = (all(any(same_text(t, w) for t in s["labels"]) for w in wanted)
              and s["panel"] is None
              and "Risposta esatta" not in s["images"] and "Risposta sbagliata" not in s["images"]
              # The answer buttons are named after their answers.
              and all(a in s["images"] for a in question.answers))
        return s if ok else None
    return wait_for(f"question {n} ({question.text!r})", probe)


def answer(run, geo, index, right, score, explanation, key=False):
    """Clicks answer index (0..2), or presses its number key, and checks the marker, the
    score and the explanation panel."""
    if key:
        run.session.xdotool("key", str(index + 1))
    else:
        run.session.click(*geo.centre(geo.button(index)))
    marker, other = ("Risposta esatta", "Risposta sbagliata") if right else ("Risposta sbagliata", "Risposta esatta")

    def probe():
        run.must_be_alive()
        s = run.state()
        ok = (s["panel"] is not None and same_text(s["panel"], explanation)
              and marker in s["images"] and other not in s["images"]
              and f"Punti: {score}" in s["labels"]
              and (explanation == "" or any(same_text(t, explanation) for t in s["labels"])))
        return s if ok else None
    return wait_for(f"the {marker.lower()} marker, \"Punti: {score}\" and the explanation {explanation!r}", probe)


def proceed(run, geo, key=False):
    """The panel's arrow, clicked, or Enter."""
    if key:
        run.session.xdotool("key", "Return")
    else:
        run.session.click(*geo.centre(geo.hotspot()))


def play_game(run, qset, choices, after_answer=None, on_question=None, keys=()):
    """Plays the ten questions of qset with the given answer numbers (1..3); returns the
    score. Stops with the tenth explanation on show. on_question(n) runs once question n
    is on show, after_answer(n) once its explanation is. The questions numbered in keys
    are answered with the number keys, and their panels left with Enter."""
    geo = run.geometry()
    score = 0
    for n, (question, choice) in enumerate(zip(qset.questions, choices), start=1):
        if n > 1:
            proceed(run, geo, key=n - 1 in keys)
        question_on_show(run, n, question)
        if on_question:
            on_question(n)
        right = choice == question.right
        score += 100 if right else 0
        answer(run, geo, choice - 1, right, score, question.explanation, key=n in keys)
        if after_answer:
            after_answer(n)
    return score


# ---- scenarios ----

def scenario_startup(session, program):
    """The splash, then the main window with question 1 of set 1, the new record file;
    a click on the splash ends the wait at once."""
    folder = prepare(session, program)
    run = folder.launch()
    splash = run.wait_window("TemplateShape")
    seen_splash = time.monotonic()
    x, y, w, h, wid = splash
    check((w, h) == SPLASH_SIZE, f"the splash is {w} x {h} pixels")
    if session.wayland:
        # A Wayland client cannot place its windows: the compositor put the splash where it
        # puts any new window.
        print(f"weston put the splash at {x}, {y}")
        check(0 <= x and x + w <= 1280 and 0 <= y and y + h <= 1024, f"the splash is off the screen: at {x}, {y}")
    else:
        check((x, y) == ((1280 - w) // 2, (1024 - h) // 2), f"the splash is not centred: at {x}, {y}")
    check(run.outer("TemplateShape") == (x, y, w, h), f"the splash has a frame: {run.outer('TemplateShape')}")
    if session.window_manager and not session.wayland:
        state = session.net_wm_state(wid)
        check("_NET_WM_STATE_ABOVE" not in state, f"the splash asks to stay on top: {sorted(state)}")
    check("Stellaro" not in run.windows(), "the main window shows together with the splash")
    shot = session.screenshot("splash")
    # The picture with its transparency over what lies behind: neither a plain
    # window nor an empty one.
    off = session.difference(shot, (x, y, w, h), os.path.join(folder.files, "splash.png"))
    check(off < 0.03, f"the splash differs from its picture by {off:.3f} (RMS)")

    # Never both at once; the main window after about two seconds.
    def main_alone():
        windows = run.windows()
        check(not ("Stellaro" in windows and "TemplateShape" in windows),
              "the main window and the splash are on screen together")
        return "Stellaro" in windows
    wait_for("the main window", main_alone, timeout=15, interval=0.01)
    waited = time.monotonic() - seen_splash
    check(1.3 <= waited <= 8.0, f"the splash stayed {waited:.2f} s, not about two seconds")

    qset = fixtures.set_one()
    state = question_on_show(run, 1, qset.questions[0])
    check("Punti: 0" in state["labels"], f"no \"Punti: 0\": {state['labels']}")
    check(not any(t.startswith("Record:") for t in state["labels"]), "the record label shows without a record")
    check(folder.record() == b"Record: 0\r\n\r\n 1 \r\n", f"Record.dat holds {folder.record()!r}")

    # 15500 x 11150 twips with the frame and the title bar, and the answers where the
    # layout puts them.
    wid = run.wait_window("Stellaro")[4]
    outer = run.outer("Stellaro")
    check(outer[2:] == MIN_OUTER_SIZE, f"the main window is {outer[2]} x {outer[3]} pixels with its frame, "
          f"not {MIN_OUTER_SIZE[0]} x {MIN_OUTER_SIZE[1]}")
    if session.window_manager:
        client = run.client_size("Stellaro")
        check(client[0] < outer[2] and client[1] < outer[3], f"the main window has no frame: {client} in {outer}")
        if not session.wayland:
            check(session.active_window() == wid, "the window manager did not give the main window the focus")
    geo = run.geometry()
    for i, text in enumerate(qset.questions[0].answers):
        button = run.shown("image", text)
        check(button and boxes_match(button[0].box, geo.button(i)),
              f"answer button {i + 1} is at {button[0].box if button else None}, expected {geo.button(i)}")
    session.screenshot("main-window")

    # Leave; the next start, with a click on the splash, plays set 2.
    run.menu("File", "Esci")
    run.wait_exit()
    run = folder.launch()
    x, y, w, h, _ = run.wait_window("TemplateShape")
    session.click(x + w / 2, y + h / 2)
    run.wait_window("Stellaro")
    # The splash's own time runs two seconds from its creation, after the program began.
    early = time.monotonic() - run.started
    check(early < 2.0, f"the main window came {early:.2f} s after the start: the click did not end the wait")
    check("TemplateShape" not in run.windows(), "the splash is still on screen")
    question_on_show(run, 1, fixtures.set_two().questions[0])
    check(folder.record() == b"Record: 0\r\n\r\n 2 \r\n", f"Record.dat holds {folder.record()!r}")
    session.screenshot("second-start-set-2")


def scenario_second_instance(session, program):
    """A second start warns and ends; the first goes on untouched."""
    folder = prepare(session, program)
    first = start(folder)
    before = folder.record_stamp()
    second = folder.launch()
    second.alert("Attenzione")
    check(any(same_text(n.name, "Il programma è già in esecuzione!") for n in second.shown("label")),
          f"the warning reads {second.texts()}")
    check(set(second.windows()) == {"Attenzione"}, f"the second start shows {sorted(second.windows())}")
    session.screenshot("warning")
    second.press("push button", "OK")
    check(second.wait_exit() == 0, f"the second start ended with status {second.proc.returncode}")
    check(folder.record_stamp() == before, "the second start touched Record.dat")
    # The first instance is as it was and still plays.
    check("Stellaro" in first.windows(), "the first instance's window is gone")
    qset = fixtures.set_one()
    question_on_show(first, 1, qset.questions[0])
    q = qset.questions[0]
    answer(first, first.geometry(), q.right - 1, True, 100, q.explanation)
    session.screenshot("first-still-plays")


def scenario_full_game(session, program):
    """Seven right and three wrong: 700 points, the verdict, a new record with a long name,
    the continue prompt, the next set, and the record shown at the next start."""
    folder = prepare(session, program)
    run = start(folder)
    one, two = fixtures.set_one(), fixtures.set_two()
    wrong = {2, 5, 9}
    # Under a window manager the main window has the focus after the splash: the first
    # questions are played with the keyboard alone.
    keys = {1, 2, 3} if session.window_manager else set()
    choices = [(q.right % 3) + 1 if n in wrong else q.right for n, q in enumerate(one.questions, start=1)]

    geo = run.geometry()

    def after_answer(n):
        if n == 1:
            # The panel and its hotspot lie where the window's design puts them.
            hotspot = run.wait_shown("label", "Prosegui")
            check(boxes_match(hotspot.box, geo.hotspot()), f"the hotspot is at {hotspot.box}, expected {geo.hotspot()}")
            panel = run.panel()
            check(boxes_match(panel.box, geo.panel()), f"the panel is at {panel.box}, expected {geo.panel()}")
            session.screenshot("right-answer")
        elif n == 2:
            session.screenshot("wrong-answer")

    score = play_game(run, one, choices, after_answer, keys=keys)
    check(score == 700, f"the plan gives {score} points")

    # The tenth continue ends the game: the verdict, and the dialog for a new record.
    proceed(run, geo)
    run.wait_shown("dialog", "Nuovo record")
    check(any(same_text(t, "Hai fatto un nuovo record!\r700 PUNTI!!!") for t in run.texts()),
          f"the dialog says {run.texts()}")
    s = run.state()
    check(s["panel"] is not None and same_text(s["panel"], VERDICT_MIDDLE), f"the panel says {s['panel']!r}")
    check("Domanda 10" not in s["labels"] and not any(same_text(t, one.questions[9].text) for t in s["labels"]),
          f"the question is still on show: {s['labels']}")
    check("Punti: 700" in s["labels"], f"the score reads {s['labels']}")
    name = "Giovanni Battista 12"  # 20 characters; the record keeps 16
    if session.window_manager:
        check_dialog_over_main_window(run)
    run.focus_window("Nuovo record")
    session.xdotool("type", "--delay", "20", name)
    entry = run.wait_shown("text", "Nome")
    wait_for("the typed name", lambda: entry.acc.queryText().getText(0, -1) == name)
    session.screenshot("new-record")
    run.press("push button", "OK")
    run.wait_gone("dialog", "Nuovo record")
    run.wait_shown("label", "Record: 700 Giovanni Battist")
    check(folder.record() == b"Record: 700 Giovanni Battist\r\n700\r\n 1 \r\n", f"Record.dat holds {folder.record()!r}")
    s = run.state()
    check(same_text(s["panel"] or "", VERDICT_MIDDLE), f"the verdict went: {s['panel']!r}")
    session.screenshot("verdict")

    # Continue: Sì starts set 2 at question 1; the score counts from 0 again.
    proceed(run, geo)
    run.alert("Continuare?")
    check(any(same_text(t, "Desideri continuare il gioco con altre domande?") for t in run.texts()),
          f"the prompt reads {run.texts()}")
    check(run.shown("push button", "No"), "the prompt has no No button")
    session.screenshot("continue-prompt")
    run.press("push button", "Sì")
    run.wait_gone("alert", "Continuare?")
    question_on_show(run, 1, two.questions[0])
    check(folder.record() == b"Record: 700 Giovanni Battist\r\n700\r\n 2 \r\n", f"Record.dat holds {folder.record()!r}")
    q = two.questions[0]
    answer(run, geo, q.right % 3, False, 0, q.explanation)
    session.screenshot("next-set")

    # The next start shows the record and plays set 3.
    run.menu("File", "Esci")
    run.wait_exit()
    run = start(folder)
    run.wait_shown("label", "Record: 700 Giovanni Battist")
    check(folder.record().endswith(b"\r\n 3 \r\n"), f"Record.dat holds {folder.record()!r}")
    session.screenshot("record-at-start")


def scenario_no_ends(session, program):
    """A game with no right answer: the poor verdict, no record dialog, and No ends the program."""
    folder = prepare(session, program)
    run = start(folder)
    one = fixtures.set_one()
    at_start = folder.record_stamp()
    score = play_game(run, one, [q.right % 3 + 1 for q in one.questions])
    check(score == 0, "the plan has a right answer")
    proceed(run, run.geometry())
    wait_for("the verdict", lambda: same_text(run.state()["panel"] or "", VERDICT_POOR))
    check(not run.shown("dialog", "Nuovo record"), "a score of 0 opened the record dialog")
    session.screenshot("verdict")
    proceed(run, run.geometry())
    run.alert("Continuare?")
    run.press("push button", "No")
    check(run.wait_exit() == 0, f"No ended the program with status {run.proc.returncode}")
    check(folder.record_stamp() == at_start, "the game rewrote Record.dat")


def scenario_record_beaten_meanwhile(session, program):
    """Another player on the same copy saves 1000 points while this game runs: its 700 points
    open no record dialog, a message says why, and the record label shows the other record."""
    folder = prepare(session, program)
    run = start(folder)
    one = fixtures.set_one()
    wrong = {2, 5, 9}
    choices = [(q.right % 3) + 1 if n in wrong else q.right for n, q in enumerate(one.questions, start=1)]
    score = play_game(run, one, choices)
    check(score == 700, f"the plan gives {score} points")
    anna = b"Record: 1000 Anna\r\n1000\r\n 3 \r\n"
    folder.write("Record.dat", anna)
    proceed(run, run.geometry())
    run.alert("Attenzione")
    text = "Nel frattempo un altro giocatore ha battuto il record: il tuo punteggio non lo supera più."
    check(any(same_text(t, text) for t in run.texts()), f"the message reads {run.texts()}")
    check(not run.shown("dialog", "Nuovo record"), "the record dialog opened")
    session.screenshot("message")
    run.press("push button", "OK")
    run.wait_gone("alert", "Attenzione")
    run.wait_shown("label", "Record: 1000 Anna")
    check(same_text(run.state()["panel"] or "", VERDICT_MIDDLE), f"the verdict went: {run.state()['panel']!r}")
    check(folder.record() == anna, f"Record.dat holds {folder.record()!r}")
    session.screenshot("verdict")


def scenario_menus(session, program):
    """The about window hides the main window and gives it back as it was; Esci ends at once."""
    folder = prepare(session, program)
    run = start(folder)
    one = fixtures.set_one()
    geo = run.geometry()
    for n in (1, 2):
        q = one.questions[n - 1]
        if n > 1:
            proceed(run, geo)
        question_on_show(run, n, q)
        answer(run, geo, q.right - 1, True, 100 * n, q.explanation)
    before = run.state()
    where = run.outer("Stellaro")

    run.menu("?", "Informazioni sul programma")
    about = run.wait_window("Informazioni")
    wait_for("the main window to hide", lambda: "Stellaro" not in run.windows())
    title = run.wait_shown("label", "Stellaro Free")
    if session.window_manager:
        outer = run.outer("Informazioni")
        print(f"the information window lies at {outer[:2]}, {outer[2]} x {outer[3]} with its frame")
        if not session.wayland:
            check(outer != about[:4], f"the information window has no frame: {outer}")
            check(about[2:4] == (425, 243), f"the information window's client area is {about[2:4]}")
            state = session.net_wm_state(about[4])
            check("_NET_WM_STATE_SKIP_TASKBAR" in state,
                  f"the information window asks for a taskbar entry: {sorted(state)}")
    session.screenshot("about")
    run.click_node(title)
    run.wait_no_window("Informazioni")
    run.wait_window("Stellaro")
    after = wait_for("the main window as it was", lambda: run.state() == before and run.state())
    check("Domanda 2" in after["labels"] and "Punti: 200" in after["labels"], f"after the about window: {after}")
    # Where it was, too (on Wayland the compositor places every window it shows).
    if not session.wayland:
        wait_for("the main window back in its place", lambda: run.outer("Stellaro") == where, timeout=3)
    session.screenshot("back-from-about")

    # Esci in the middle of a game: no question, no file written.
    stamp = folder.record_stamp()
    run.menu("File", "Esci")
    check(run.wait_exit(timeout=5) == 0, f"Esci ended the program with status {run.proc.returncode}")
    check(folder.record_stamp() == stamp, "Esci rewrote Record.dat")


def check_dialog_over_main_window(run):
    """The record dialog, under a window manager: in front of the main window, framed,
    with no taskbar entry, its client area at 2760, 3750 twips where the program can place
    it (not on Wayland, where the compositor does)."""
    session = run.session
    wait_for("the dialog in front of the main window",
             lambda: run.stacking()[:2] == ["Nuovo record", "Stellaro"] or None, timeout=5)
    x, y, w, h, wid = run.wait_window("Nuovo record")
    outer = run.outer("Nuovo record")
    if session.wayland:
        print(f"weston put the dialog at {outer[:2]}, {outer[2]} x {outer[3]} with its title bar")
        return
    check((x, y) == (184, 250), f"the dialog's client area is at {x}, {y}, not 184, 250")
    check(outer[0] < x and outer[1] < y, f"the dialog has no frame: {outer}")
    state = session.net_wm_state(wid)
    check("_NET_WM_STATE_SKIP_TASKBAR" in state, f"the dialog asks for a taskbar entry: {sorted(state)}")
    check("_NET_WM_STATE_MODAL" in state, f"the dialog is not modal for the window manager: {sorted(state)}")


def read_set_file(path):
    """A question set file read as the game reads it: Windows-1252 lines, each ended by
    CR LF, a CR or a LF; ten questions, then the first, the second and the third answers
    of the ten questions, ten solutions and ten explanations."""
    with open(path, "rb") as f:
        text = f.read().decode("cp1252")
    lines = re.split(r"\r\n|\r|\n", text)
    check(len(lines) == 61 and lines[-1] == "", f"{path} has {len(lines) - 1} lines, not 60 ending with CR LF")
    solutions = [lines[40 + q].strip() for q in range(10)]
    check(all(s in ("1", "2", "3") for s in solutions), f"{path} has the solutions {solutions}")
    return fixtures.QuestionSet([
        fixtures.Question(lines[q], tuple(lines[10 + 10 * a + q] for a in range(3)), int(solutions[q]),
                          lines[50 + q])
        for q in range(10)])


def scenario_real_sets(session, program):
    """The four shipped sets played through with every answer right: each question, answer
    and explanation on screen as its file holds it, the score after each answer, 1000
    points and the good verdict, the record dialog after the first set only, and the sets
    in turn 1, 2, 3, 4, then 1 again. A screenshot of every question and every
    explanation shows how the texts fit their buttons and the panel."""
    folder = prepare(session, program, sets={})
    sets = [read_set_file(os.path.join(folder.files, f"D{s}.dat")) for s in range(1, 5)]
    run = start(folder)
    check(folder.record() == b"Record: 0\r\n\r\n 1 \r\n", f"Record.dat holds {folder.record()!r}")
    geo = run.geometry()
    name = "Marta di Betania"  # 16 characters: the record keeps all of them
    record = f"Record: 1000 {name}"

    for s, qset in enumerate(sets, start=1):
        play_game(run, qset, [q.right for q in qset.questions],
                  on_question=lambda n: session.screenshot(f"set{s}-q{n:02d}-question"),
                  after_answer=lambda n: session.screenshot(f"set{s}-q{n:02d}-answer"))
        proceed(run, geo)
        if s == 1:
            run.wait_shown("dialog", "Nuovo record")
            check(any(same_text(t, "Hai fatto un nuovo record!\r1000 PUNTI!!!") for t in run.texts()),
                  f"the dialog says {run.texts()}")
            run.focus_window("Nuovo record")
            session.xdotool("type", "--delay", "20", name)
            entry = run.wait_shown("text", "Nome")
            wait_for("the typed name", lambda: entry.acc.queryText().getText(0, -1) == name)
            run.press("push button", "OK")
            run.wait_gone("dialog", "Nuovo record")
            run.wait_shown("label", record)
        verdict = wait_for("the verdict for 1000 points",
                           lambda: same_text(run.state()["panel"] or "", VERDICT_GOOD) and run.state())
        check("Punti: 1000" in verdict["labels"], f"set {s}: the score reads {verdict['labels']}")
        check("Domanda 10" not in verdict["labels"], f"set {s}: the question is still on show: {verdict['labels']}")
        # The dialog opens together with the verdict; 1000 does not beat a record of 1000.
        check(not run.shown("dialog", "Nuovo record"), f"set {s}: a record dialog after the record set")
        check(folder.record() == f"{record}\r\n1000\r\n {s} \r\n".encode(),
              f"after set {s}, Record.dat holds {folder.record()!r}")

        proceed(run, geo)
        run.alert("Continuare?")
        check(any(same_text(t, "Desideri continuare il gioco con altre domande?") for t in run.texts()),
              f"the prompt reads {run.texts()}")
        run.press("push button", "Sì")
        run.wait_gone("alert", "Continuare?")
        following = s % 4 + 1
        wait_for(f"Record.dat to name set {following}",
                 lambda: folder.record() == f"{record}\r\n1000\r\n {following} \r\n".encode())

    # After the fourth set the first comes again, with the record on show; the score shows
    # the last game's until the first answer (each set's first answer counted from 0 above).
    state = question_on_show(run, 1, sets[0].questions[0])
    check("Punti: 1000" in state["labels"] and record in state["labels"], f"set 1 again: {state['labels']}")
    run.must_be_alive()


class Recorder:
    """Records the null sink's monitor into WAV files while the test runs, with two
    recorders that do not share a path from the server (with PipeWire, one through its
    PulseAudio layer and one of its own), so that what one of them missed while it was
    late under load is still in the other's recording."""

    def __init__(self, session):
        self.session = session
        self.channels, self.rate = 2, 44100
        self.paths = [os.path.join(session.tmp, "speakers.wav"), os.path.join(session.tmp, "speakers-2.wav")]
        second = ["parecord", "-d", "nullsink.monitor", "--file-format=wav", "--latency-msec=20"]
        if session.pipewire:
            second = [os.path.join(os.environ["STELLARO_PIPEWIRE_ROOT"], "usr", "bin", "pw-record"),
                      "--target", "nullsink", "-P", "{ stream.capture.sink=true }", "--rate", str(self.rate),
                      "--channels", str(self.channels), "--format", "s16", "--latency", "20ms"]
        self.procs = []
        for label, argv, path in (("parecord", ["parecord", "-d", "nullsink.monitor", "--file-format=wav",
                                                "--latency-msec=20"], self.paths[0]),
                                  ("second-recorder", second, self.paths[1])):
            proc = subprocess.Popen(argv + [path], env=session.env, stderr=subprocess.DEVNULL)
            session.procs.append((label, proc))
            self.procs.append(proc)
        # Each look at the growing file bounds when recording began: data is written
        # after it was heard, never before.
        self.began = float("inf")
        wait_for("the recordings to run", lambda: min(self.mark(catch_up=False)) > self.rate // 10)

    def _frames(self, which):
        try:
            with open(self.paths[which], "rb") as f:
                head = f.read(512)
            size = os.path.getsize(self.paths[which])
        except OSError:
            return 0
        start = head.find(b"data")
        return max(0, size - start - 8) // (2 * self.channels) if start >= 0 else 0

    def frames(self):
        """How much the first recording holds, in frames."""
        now = time.monotonic()
        n = self._frames(0)
        if n:
            self.began = min(self.began, now - n / self.rate)
        return n

    def catch_up(self, seconds=0.2):
        """Waits until both recordings hold what was heard up to now: a recorder writes
        what it heard some time later, the more so under load."""
        if any(proc.poll() is not None for proc in self.procs):
            return
        wanted = [n + int(seconds * self.rate) for n in self.mark(catch_up=False)]
        wait_for("the recordings to catch up", lambda: all(
            n >= w for n, w in zip(self.mark(catch_up=False), wanted)), timeout=10)

    def mark(self, catch_up=True):
        """Where each recording stands, once it holds what was heard up to now, for
        recordings() to start from."""
        if catch_up:
            self.catch_up()
        return [self.frames(), self._frames(1)]

    def samples(self, which=0):
        """The first channel so far, as 16-bit samples."""
        with open(self.paths[which], "rb") as f:
            data = f.read()
        start = data.find(b"data") + 8
        body = data[start:]
        body = body[:len(body) // (2 * self.channels) * 2 * self.channels]
        return array.array("h", body)[0::self.channels]

    def recordings(self, mark):
        """What each recording holds since mark."""
        return [self.samples(i)[mark[i]:] for i in range(len(self.paths))]

    def quiet_for(self, seconds):
        """Whether both recordings end in that much silence."""
        n = int(seconds * self.rate)
        tails = [self.samples(i)[-n:] for i in range(len(self.paths))]
        return all(len(tail) == n and max(map(abs, tail), default=0) < 328 for tail in tails)

    def stop(self):
        self.catch_up()
        self.frames()
        for proc in self.procs:
            proc.send_signal(signal.SIGINT)
        for proc in self.procs:
            proc.wait(10)


def heard_whole(rec, mark, path, what):
    """Checks that the sound of the WAV file at path was heard whole, every part in order
    (see tests/support/hearing.py), in what the recordings hold since mark."""
    rec.catch_up()
    period = hearing.PIPEWIRE_PERIOD if rec.session.pipewire else None
    whole, hearings = hearing.judge(hearing.read_mono(path), rec.recordings(mark), server_period=period)
    for n, h in enumerate(hearings, start=1):
        print(f"{what}, recording {n}: {h}")
    check(whole, f"{what} was not heard whole: " + "; ".join(map(str, hearings)))
    return hearings


class StreamEvents:
    """Counts the sound streams that end on the server: one for each sound played."""

    def __init__(self, session):
        self.proc = subprocess.Popen(["pactl", "subscribe"], env=session.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True)
        session.procs.append(("pactl-subscribe", self.proc))
        self.ended = 0
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            if "'remove' on sink-input" in line:
                self.ended += 1


def audible_span(samples, rate, threshold=328):
    """First and last sample above 1 % of full scale, in seconds."""
    loud = [i for i, v in enumerate(samples) if abs(v) >= threshold]
    return (loud[0] / rate, loud[-1] / rate) if loud else None


def scenario_sound(session, program):
    """A right answer plays the whole Si.wav, and the panel shows only after it."""
    folder = prepare(session, program)
    run = start(folder)
    q = fixtures.set_one().questions[0]
    geo = run.geometry()

    rec = Recorder(session)
    streams = StreamEvents(session)
    # Hover first: its click sound must be over before the answer.
    session.move(*geo.centre(geo.button(q.right - 1)))
    wait_for("the hover sound to end", lambda: streams.ended >= 1 and rec.quiet_for(0.05), timeout=5)
    mark = rec.mark()
    clicked_frame = mark[0]
    clicked = time.monotonic()
    session.xdotool("click", "1")
    panel = run.panel().acc
    pa = session.pyatspi
    hidden_polls = []
    while True:
        now = time.monotonic()
        rec.frames()
        if panel.getState().contains(pa.STATE_SHOWING):
            shown_at = now
            break
        hidden_polls.append(now)
        check(now - clicked < 10, "the panel did not show")
    wait_for("the sound to end", lambda: streams.ended >= 2 and rec.quiet_for(0.1), timeout=5)
    rec.stop()
    session.screenshot("answered")

    # Only what came after the click: the sound of the answer.
    heard_whole(rec, mark, os.path.join(folder.files, "Si.wav"), "Si.wav")
    span = audible_span(rec.samples()[clicked_frame:], rec.rate)
    # When the sound ended, on our clock (the recording's start is known to ~20 ms).
    offset = clicked_frame / rec.rate
    ended = rec.began + offset + span[1]
    check(shown_at >= ended - 0.1,
          f"the panel showed {1000 * (ended - shown_at):.0f} ms before the sound ended")
    during = [t for t in hidden_polls if rec.began + offset + span[0] <= t <= ended - 0.1]
    check(len(during) >= 10, f"only {len(during)} looks at the panel while the sound played")
    print(f"panel {1000 * (shown_at - ended):+.0f} ms after the sound's end")


def scenario_close_in_sound(session, program):
    """Closing the main window while a long sound plays ends the program at once, not at the
    sound's end: the sound stops and the lock against a second instance goes."""
    folder = prepare(session, program)
    sound_s = 8  # as long as a sound the game takes may be, nearly
    subprocess.run(["sox", "-n", "-r", "44100", "-c", "1", "-b", "16", "-e", "signed-integer",
                    os.path.join(folder.files, "Si.wav"), "synth", str(sound_s), "sine", "440", "vol", "0.5"],
                   check=True)
    run = start(folder)
    lock = os.path.join(session.runtime, "stellaro.lock")
    check(os.path.exists(lock), f"no lock in {session.runtime}")
    q = fixtures.set_one().questions[0]
    geo = run.geometry()
    rec = Recorder(session)
    streams = StreamEvents(session)
    session.move(*geo.centre(geo.button(q.right - 1)))
    wait_for("the hover sound to end", lambda: streams.ended >= 1 and rec.quiet_for(0.05), timeout=5)
    clicked_frame = rec.mark()[0]
    session.xdotool("click", "1")
    wait_for("the answer's sound", lambda: audible_span(rec.samples()[clicked_frame:], rec.rate), timeout=5)
    asked = time.monotonic()
    session.close_window(run.wait_window("Stellaro")[4], run.outer("Stellaro"))
    status = run.wait_exit(timeout=sound_s + 5)
    took = time.monotonic() - asked
    print(f"closed {took:.2f} s after the request, {sound_s} s sound")
    check(took < 2.5, f"the program ended {took:.2f} s after the close request, with the sound")
    check(status == 0, f"the program ended with status {status}")
    check(not os.path.exists(lock), "the lock stayed behind")
    wait_for("the sound to stop", lambda: streams.ended >= 2 and rec.quiet_for(0.1), timeout=5)
    rec.stop()


ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "rendered")


def closer_to(session, shot, box, picture, other, crop=None):
    """Whether the screen in box looks more like picture than like other (both drawn at
    the box's top-left corner, cut to crop = (x, y, w, h) inside them when given)."""
    def distance(name):
        path = os.path.join(ART, name)
        if crop:
            x, y, w, h = crop
            cut = os.path.join(session.tmp, "cut-" + name.replace(".jpg", ".png"))
            subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", cut], check=True)
            path = cut
        return session.difference(shot, tuple(int(round(v)) for v in box), path)
    near, far = distance(picture), distance(other)
    print(f"{picture} {near:.3f} against {other} {far:.3f}")
    return near < far, near, far


def scenario_hover(session, program):
    """The real pointer over an answer lights it with Click1.wav; it stays lit over the
    question text; over the open panel's arrow, the arrow lights with Click2.wav."""
    folder = prepare(session, program)
    run = start(folder)
    q = fixtures.set_one().questions[0]
    geo = run.geometry()
    rec = Recorder(session)
    streams = StreamEvents(session)
    buttons = [geo.button(i) for i in range(3)]

    # The pointer on the window's bare background: every button dark.
    x0, y0 = geo.ox + px(300), geo.oy + px(10500)
    session.move(x0, y0)
    shot = session.screenshot("dark")
    for i, box in enumerate(buttons):
        dark, near, far = closer_to(session, shot, box, "button_off.jpg", "button_on.jpg")
        check(dark, f"button {i + 1} is not dark before any hover ({near:.3f} against {far:.3f})")

    # Over answer 2: it lights, the others stay dark, and the whole Click1.wav is heard.
    mark = rec.mark()
    session.move(*geo.centre(buttons[1]))
    wait_for("the click sound to end", lambda: streams.ended >= 1 and rec.quiet_for(0.05), timeout=5)
    heard_whole(rec, mark, os.path.join(folder.files, "Click1.wav"), "the hover sound Click1.wav")
    shot = session.screenshot("answer-lit")
    for i, box in enumerate(buttons):
        want, other = ("button_on.jpg", "button_off.jpg") if i == 1 else ("button_off.jpg", "button_on.jpg")
        ok, near, far = closer_to(session, shot, box, want, other)
        check(ok, f"button {i + 1} should show {want} ({near:.3f} against {far:.3f})")

    # Over the question text the lit answer stays lit.
    session.move(geo.ox + px(geo.column_left + COLUMN_WIDTH / 2), geo.oy + px(1800))
    shot = session.screenshot("over-question")
    ok, near, far = closer_to(session, shot, buttons[1], "button_on.jpg", "button_off.jpg")
    check(ok, f"the lit answer went dark over the question text ({near:.3f} against {far:.3f})")

    # Answer, then the arrow of the panel: it lights with Click2.wav.
    session.click(*geo.centre(buttons[q.right - 1]))
    wait_for("the panel", lambda: run.state()["panel"] is not None)
    wait_for("the answer's sound to end", lambda: streams.ended >= 2 and rec.quiet_for(0.05), timeout=5)
    panel = geo.panel()
    hx, hy, hw, hh = geo.hotspot()
    arrow = (hx, hy, hw, hh)
    crop = (int(round(hx - panel[0])), int(round(hy - panel[1])), int(round(hw)), int(round(hh)))
    shot = session.screenshot("arrow-dark")
    ok, near, far = closer_to(session, shot, arrow, "panel.jpg", "panel_lit.jpg", crop)
    check(ok, f"the arrow is lit before the pointer came ({near:.3f} against {far:.3f})")
    mark = rec.mark()
    session.move(*geo.centre(arrow))
    wait_for("the arrow's click to end", lambda: streams.ended >= 3 and rec.quiet_for(0.05), timeout=5)
    heard_whole(rec, mark, os.path.join(folder.files, "Click2.wav"), "the arrow's sound Click2.wav")
    shot = session.screenshot("arrow-lit")
    ok, near, far = closer_to(session, shot, arrow, "panel_lit.jpg", "panel.jpg", crop)
    check(ok, f"the arrow did not light ({near:.3f} against {far:.3f})")
    rec.stop()


# The heavy sound stacks the program once loaded at start-up: media frameworks, the
# sound server's client with its file codecs, and what a network stack drags in.
HEAVY_LIBRARIES = ("libQt6Multimedia", "libQt6Network", "libpulse", "libsndfile", "libFLAC", "libvorbis",
                   "libopus", "libogg", "libmpg123", "libmp3lame", "libgssapi_krb5", "libkrb5", "libk5crypto",
                   "libproxy")


def mapped_libraries(pid):
    """The shared libraries mapped into the process, by file name."""
    names = set()
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            path = line.split()[-1]
            if path.startswith("/") and ".so" in os.path.basename(path):
                names.add(os.path.basename(path))
    return sorted(names)


def scenario_libraries(session, program):
    """Until the first sound none of the heavy sound stacks is mapped; the first sound
    loads what it needs, plays whole, and the program carries on."""
    folder = prepare(session, program)
    run = start(folder)
    time.sleep(1.0)  # the start-up is over: what is mapped now stays until a sound
    before = mapped_libraries(run.pid)
    print(f"mapped after start-up ({len(before)}): {' '.join(before)}")
    heavy = [name for name in before if name.startswith(HEAVY_LIBRARIES)]
    check(not heavy, f"mapped before the first sound: {heavy}")

    rec = Recorder(session)
    streams = StreamEvents(session)
    geo = run.geometry()
    mark = rec.mark()
    session.move(*geo.centre(geo.button(0)))
    wait_for("the first sound to end", lambda: streams.ended >= 1 and rec.quiet_for(0.05), timeout=5)
    heard_whole(rec, mark, os.path.join(folder.files, "Click1.wav"), "the first sound Click1.wav")
    rec.stop()
    run.must_be_alive()
    added = sorted(set(mapped_libraries(run.pid)) - set(before))
    print(f"loaded by the first sound ({len(added)}): {' '.join(added)}")


def scenario_bad_files(session, program):
    """A damaged question set and a one-line record file: the game starts, shows what it
    could read, and plays to the end without a crash."""
    data, good, rights = fixtures.damaged_set()
    folder = prepare(session, program, sets={"D1.dat": data}, record=b"Record: 900 Anna\r\n")
    run = start(folder)
    # One line: the caption is read, the score text is not, so nothing to show; set 1 is played.
    check(folder.record() == b"Record: 900 Anna\r\n\r\n 1 \r\n", f"Record.dat holds {folder.record()!r}")
    state = question_on_show(run, 1, good.questions[0])
    check(not any(t.startswith("Record:") for t in state["labels"]), f"a record label shows: {state['labels']}")
    session.screenshot("damaged-set")
    geo = run.geometry()
    score = 0
    for n in range(1, 11):
        if n > 1:
            proceed(run, geo)
        run.wait_shown("label", f"Domanda {n}")
        labels = run.state()["labels"]
        if n == 3:
            check(any(t.startswith("Domanda rovinata") and t.endswith("fine") for t in labels),
                  f"the damaged line reads {labels}")
        elif n == 4:
            check(any(t.startswith("Prima del nulla") for t in labels), f"the line with a NUL reads {labels}")
        else:
            check(any(same_text(t, good.questions[n - 1].text) for t in labels), f"question {n}: {labels}")
        # The right answer where the file gives one (the reading goes on after the bad
        # number), else the first; no explanation was read.
        choice = rights[n - 1] or 1
        right = rights[n - 1] is not None
        score += 100 if right else 0
        answer(run, geo, choice - 1, right, score, "")
        if n == 3:
            session.screenshot("damaged-question")
    proceed(run, geo)
    # No record score was read, so any score above 0 is a record.
    run.wait_shown("dialog", "Nuovo record")
    run.focus_window("Nuovo record")
    session.xdotool("type", "--delay", "20", "Prova")
    run.press("push button", "OK")
    run.wait_gone("dialog", "Nuovo record")
    run.wait_shown("label", f"Record: {score} Prova")
    check(folder.record() == f"Record: {score} Prova\r\n{score}\r\n 1 \r\n".encode(),
          f"Record.dat holds {folder.record()!r}")
    session.screenshot("end")
    check(score == 600, f"the plan gives {score} points")
    run.must_be_alive()


def scenario_odd_media(session, program):
    """Media files that are not what they seem: a pipe named splash.png does not hold the
    start-up, a pointer picture far larger than any pointer does not break the game when
    the pointer enters an answer, and a pipe named Indica.ico does not hold the start."""
    folder = prepare(session, program)
    os.remove(os.path.join(folder.files, "splash.png"))
    os.mkfifo(os.path.join(folder.files, "splash.png"))
    subprocess.run(["convert", "-size", "3000x3000", "xc:red", f"png:{os.path.join(folder.files, 'Indica.ico')}"],
                   check=True)
    run = start(folder)
    first = fixtures.set_one().questions[0]
    question_on_show(run, 1, first)
    geo = run.geometry()
    for i in range(3):
        run.session.move(*geo.centre(geo.button(i)))
        time.sleep(0.3)
        run.must_be_alive()
    session.screenshot("huge-pointer")
    right = first.right == 1
    answer(run, geo, 0, right, 100 if right else 0, first.explanation)
    run.menu("File", "Esci")
    run.wait_exit()

    os.remove(os.path.join(folder.files, "Indica.ico"))
    os.mkfifo(os.path.join(folder.files, "Indica.ico"))
    run = start(folder)
    run.must_be_alive()
    run.menu("File", "Esci")
    run.wait_exit()


def scenario_latin1_folder(session, program):
    """A portable copy in a folder named in Latin-1 on an old stick ("Città" with the byte
    0xE0), the user's data folder named so too: the splash, the questions, the sounds and
    the record all come from and go to those folders, and no folder named otherwise appears."""
    folder = ProgramFolder(session, program, name=os.fsdecode(b"Citt\xe0"))
    for name, data in {"D1.dat": fixtures.set_one().to_bytes(), "D2.dat": fixtures.set_two().to_bytes()}.items():
        folder.write(name, data)
    data_home = os.path.join(session.tmp, os.fsdecode(b"Dati di Nicol\xf2"))
    session.program_env["XDG_DATA_HOME"] = data_home
    run = folder.launch()
    x, y, w, h, _ = run.wait_window("TemplateShape")
    splash = os.path.join(folder.files, "splash.png")
    # The compositor may take a moment to put a newly mapped window on the screen.
    wait_for("the splash's picture on screen",
             lambda: session.difference(session.screenshot("splash"), (x, y, w, h), splash) < 0.03,
             timeout=2, interval=0.1)
    run.wait_window("Stellaro", timeout=15)
    one = fixtures.set_one()
    question_on_show(run, 1, one.questions[0])

    rec = Recorder(session)
    streams = StreamEvents(session)
    geo = run.geometry()
    mark = rec.mark()
    session.move(*geo.centre(geo.button(0)))
    wait_for("the click sound to end", lambda: streams.ended >= 1 and rec.quiet_for(0.05), timeout=5)
    heard_whole(rec, mark, os.path.join(folder.files, "Click1.wav"), "the hover's Click1.wav")
    rec.stop()
    session.screenshot("main-window")

    score = play_game(run, one, [q.right for q in one.questions])
    proceed(run, geo)
    run.wait_shown("dialog", "Nuovo record")
    run.focus_window("Nuovo record")
    session.xdotool("type", "--delay", "20", "Anna")
    run.press("push button", "OK")
    run.wait_gone("dialog", "Nuovo record")
    run.wait_shown("label", f"Record: {score} Anna")
    check(folder.record() == f"Record: {score} Anna\r\n{score}\r\n 1 \r\n".encode(),
          f"Record.dat holds {folder.record()!r}")
    session.screenshot("record")
    run.menu("File", "Esci")
    run.wait_exit()
    check(os.path.isdir(os.path.join(data_home, "stellaro")), "the user's data folder was not made")
    odd = [n for n in os.listdir(os.fsencode(session.tmp)) if b"\xef\xbf\xbd" in n or b"?" in n]
    check(not odd, f"folders named otherwise appeared: {odd}")


class InstalledCopy:
    """The program as the Debian package installs it, unpacked into a scratch root:
    bin/stellaro finds its data in share/stellaro/Files."""

    def __init__(self, session, package):
        self.session = session
        self.root = os.path.join(session.tmp, "root")
        subprocess.run(["dpkg-deb", "-x", package, self.root], check=True)
        self.exe = os.path.join(self.root, "usr", "bin", "stellaro")
        self.files = os.path.join(self.root, "usr", "share", "stellaro", "Files")
        self.runs = 0

    def launch(self):
        self.runs += 1
        return Run(self, self.runs)


def scenario_installed(session, package):
    """The installed package: its program starts from bin/ with the shipped sets and
    pictures, plays an answer with the shipped sounds, and keeps its record."""
    fields = subprocess.run(["dpkg-deb", "-f", package, "Package", "Depends"], check=True,
                            capture_output=True, text=True).stdout
    check("Package: stellaro" in fields, f"the package says {fields!r}")
    # The libraries come from the system's: Qt's widgets and ALSA's among them.
    for library in ("libqt6widgets6", "libasound2", "libc6"):
        check(library in fields, f"the package does not depend on {library}: {fields!r}")
    copy = InstalledCopy(session, package)
    for name in ("D1.dat", "D4.dat", "Si.wav", "No.wav", "Click1.wav", "Indica.ico", "splash.png"):
        check(os.path.isfile(os.path.join(copy.files, name)), f"the package has no Files/{name}")
    share = os.path.join(copy.root, "usr", "share")
    for path in ("applications/org.stellaro.Stellaro.desktop", "metainfo/org.stellaro.Stellaro.metainfo.xml",
                 "icons/hicolor/48x48/apps/org.stellaro.Stellaro.png",
                 "icons/hicolor/scalable/apps/org.stellaro.Stellaro.svg"):
        check(os.path.isfile(os.path.join(share, path)), f"the package has no {path}")

    run = start(copy)
    # An installed copy keeps its record in the user's data folder, never in its
    # installed data, even when it may write there (the tests may run as root).
    own = os.path.join(session.home, ".local", "share", "stellaro", "Record.dat")
    wait_for("the record file in the user's data folder", lambda: os.path.isfile(own))
    check(not os.path.exists(os.path.join(copy.files, "Record.dat")),
          "the installed program wrote into its installed data")
    # The first question of the first shipped set, answered with the first answer:
    # the panel opens with a marker, right or wrong.
    geo = run.geometry()
    run.session.click(*geo.centre(geo.button(0)))

    def answered():
        run.must_be_alive()
        s = run.state()
        marked = "Risposta esatta" in s["images"] or "Risposta sbagliata" in s["images"]
        return s if marked and s["panel"] is not None else None
    s = wait_for("the panel after the first answer", answered)
    check(any(t.startswith("Punti: ") for t in s["labels"]), f"no score on show: {s['labels']}")
    session.screenshot("answered")
    run.menu("File", "Esci")
    run.wait_exit()


SCENARIOS = {name[len("scenario_"):]: f for name, f in globals().items() if name.startswith("scenario_")}


def main(argv):
    if len(argv) not in (4, 5) or argv[1] not in SCENARIOS or (len(argv) == 5 and argv[4] not in DESKTOPS):
        print(f"usage: {argv[0]} {{{'|'.join(SCENARIOS)}}} PROGRAM SCREENSHOT_DIR [{'|'.join(DESKTOPS)}]",
              file=sys.stderr)
        return 2
    scenario, program, shots = argv[1], os.path.abspath(argv[2]), argv[3]
    desktop = argv[4] if len(argv) == 5 else "bare"
    name = scenario if desktop == "bare" else f"{desktop}-{scenario}"
    os.makedirs(shots, exist_ok=True)
    for old in glob.glob(os.path.join(shots, f"{name}-*.png")):
        os.remove(old)

    def stop(signum, frame):
        raise Failure(f"stopped by signal {signum}")
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGALRM, stop)
    signal.alarm(int(os.environ.get("STELLARO_E2E_LIMIT", "150")))

    began = time.monotonic()
    with Session(name, shots, desktop) as session:
        try:
            SCENARIOS[scenario](session, program)
        except BaseException:
            traceback.print_exc()
            try:
                print("screenshot:", session.screenshot("failure"), file=sys.stderr)
                for label, proc in session.procs:
                    if label.startswith("program"):
                        with open(os.path.join(session.tmp, label + ".log"), errors="replace") as f:
                            log = f.read()[-3000:]
                        if log:
                            print(f"--- {label} output ---\n{log}", file=sys.stderr)
            except Exception as error:
                print(f"(no failure screenshot: {error})", file=sys.stderr)
            return 1
        finally:
            signal.alarm(0)
    print(f"{name}: passed in {time.monotonic() - began:.1f} s; screenshots in {shots}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
