#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Build the question set files Files/D1.dat .. Files/D4.dat from D1.txt .. D4.txt.

Source layout (UTF-8), one block per question, blocks separated by blank lines:

    D: question text
    - wrong answer
    + right answer          (exactly one "+" line per question)
    - wrong answer
    S: explanation

Lines starting with "#" are comments. Each source holds exactly ten blocks.

Output layout (Windows-1252, every line ended by CR LF, 60 lines):
    lines  1-10  the ten questions
    lines 11-20  first answers of questions 1-10
    lines 21-30  second answers
    lines 31-40  third answers
    lines 41-50  number (1, 2 or 3) of the right answer
    lines 51-60  the ten explanations

Usage:
    build.py            check all four sources and write Files/D1.dat .. D4.dat
    build.py --check    check the sources and verify that the .dat files are up to date

Any error in any source stops the build before a file is written; the exit
status is then 1 and each problem is printed with its file and line.
"""

import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
OUT_DIR = ROOT / "Files"
SETS = ("D1", "D2", "D3", "D4")

QUESTIONS_PER_SET = 10
ANSWERS_PER_QUESTION = 3
MAX_QUESTION = 110
MAX_ANSWER = 40
MAX_EXPLANATION = 260
ENCODING = "cp1252"


class SourceError(Exception):
    pass


def check_text(where, kind, text, limit):
    """Return a list of problems with one text field."""
    problems = []
    if not text:
        problems.append(f"{where}: empty {kind}")
        return problems
    if len(text) > limit:
        problems.append(f"{where}: {kind} has {len(text)} characters, more than {limit}")
    for ch in text:
        if ord(ch) < 0x20 or ord(ch) == 0x7F:
            problems.append(f"{where}: {kind} holds control character U+{ord(ch):04X}")
            continue
        try:
            ch.encode(ENCODING)
        except UnicodeEncodeError:
            problems.append(f"{where}: {kind} holds {ch!r} (U+{ord(ch):04X}), not in Windows-1252")
    return problems


def parse(path):
    """Parse one source file; return a list of question dicts or raise SourceError."""
    try:
        raw = path.read_bytes()
    except OSError as exc:
        raise SourceError(f"{path}: cannot read: {exc}")
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as exc:
        raise SourceError(f"{path}: not valid UTF-8: {exc}")
    if text.startswith("\ufeff"):
        text = text[1:]

    problems = []
    blocks = []
    current = None  # (first line number, list of (line number, tag, text))

    for number, line in enumerate(text.split("\n"), start=1):
        line = line.rstrip("\r").rstrip()
        if line.startswith("#"):
            continue
        if not line:
            if current is not None:
                blocks.append(current)
                current = None
            continue
        if line.startswith("D:") or line.startswith("S:"):
            tag, body = line[0], line[2:].strip()
        elif line[0] in "+-" and (len(line) == 1 or line[1] == " "):
            tag, body = line[0], line[1:].strip()
        else:
            problems.append(f"{path.name}:{number}: unknown line (expected 'D:', '+', '-', 'S:' or '#')")
            continue
        if current is None:
            current = (number, [])
        current[1].append((number, tag, body))
    if current is not None:
        blocks.append(current)

    questions = []
    for start, lines in blocks:
        where = f"{path.name}:{start}"
        tags = "".join(tag for _, tag, _ in lines)
        answers = [(n, t, b) for n, t, b in lines if t in "+-"]
        if not (tags.startswith("D") and tags.endswith("S") and len(tags) == 2 + ANSWERS_PER_QUESTION
                and len(answers) == ANSWERS_PER_QUESTION):
            problems.append(f"{where}: a block needs one 'D:' line, {ANSWERS_PER_QUESTION} answer lines "
                            f"and one 'S:' line in that order (found {tags!r})")
            continue
        right = [i for i, (_, t, _) in enumerate(answers) if t == "+"]
        if len(right) != 1:
            problems.append(f"{where}: {len(right)} answers marked right with '+', need exactly one")
            continue
        q_line, _, question = lines[0]
        s_line, _, explanation = lines[-1]
        problems += check_text(f"{path.name}:{q_line}", "question", question, MAX_QUESTION)
        for n, _, body in answers:
            problems += check_text(f"{path.name}:{n}", "answer", body, MAX_ANSWER)
        problems += check_text(f"{path.name}:{s_line}", "explanation", explanation, MAX_EXPLANATION)
        questions.append({
            "line": q_line,
            "question": question,
            "answers": [body for _, _, body in answers],
            "right": right[0] + 1,
            "explanation": explanation,
        })

    if len(blocks) != QUESTIONS_PER_SET:
        problems.append(f"{path.name}: {len(blocks)} questions, need exactly {QUESTIONS_PER_SET}")
    if problems:
        raise SourceError("\n".join(problems))
    return questions


def render(questions):
    """Return the bytes of one .dat file."""
    lines = [q["question"] for q in questions]
    for a in range(ANSWERS_PER_QUESTION):
        lines += [q["answers"][a] for q in questions]
    lines += [str(q["right"]) for q in questions]
    lines += [q["explanation"] for q in questions]
    assert len(lines) == QUESTIONS_PER_SET * (2 + ANSWERS_PER_QUESTION + 1)
    return b"".join(line.encode(ENCODING) + b"\r\n" for line in lines)


def main(argv):
    check_only = argv[1:] == ["--check"]
    if argv[1:] and not check_only:
        print(__doc__, file=sys.stderr)
        return 2

    errors = []
    parsed = {}
    for name in SETS:
        try:
            parsed[name] = parse(HERE / f"{name}.txt")
        except SourceError as exc:
            errors.append(str(exc))

    # The same question must not appear twice, in one set or across sets.
    seen = {}
    for name, questions in parsed.items():
        for q in questions:
            key = " ".join(q["question"].lower().split())
            if key in seen:
                errors.append(f"{name}.txt:{q['line']}: question repeated from {seen[key]}")
            else:
                seen[key] = f"{name}.txt:{q['line']}"

    if errors:
        print("question sets not built:", file=sys.stderr)
        print("\n".join(errors), file=sys.stderr)
        return 1

    stale = []
    for name in SETS:
        data = render(parsed[name])
        target = OUT_DIR / f"{name}.dat"
        counts = [sum(1 for q in parsed[name] if q["right"] == p) for p in (1, 2, 3)]
        if check_only:
            if not target.is_file() or target.read_bytes() != data:
                stale.append(str(target))
        else:
            OUT_DIR.mkdir(exist_ok=True)
            target.write_bytes(data)
            print(f"{target.relative_to(ROOT)}: {len(data)} bytes, right answers at 1/2/3: "
                  f"{counts[0]}/{counts[1]}/{counts[2]}")
    if stale:
        print("out of date (run build.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
