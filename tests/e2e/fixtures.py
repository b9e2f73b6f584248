# SPDX-FileCopyrightText: 2026 The Stellaro developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Question sets whose right answers the tests know, written as the game reads them:
# Windows-1252 text with CR LF line ends, sixty lines in blocks.
from dataclasses import dataclass


@dataclass
class Question:
    text: str
    answers: tuple
    right: int  # 1, 2 or 3
    explanation: str


@dataclass
class QuestionSet:
    questions: list

    def to_bytes(self):
        lines = [q.text for q in self.questions]
        for a in range(3):
            lines += [q.answers[a] for q in self.questions]
        lines += [str(q.right) for q in self.questions]
        lines += [q.explanation for q in self.questions]
        return "".join(line + "\r\n" for line in lines).encode("cp1252")


def set_one():
    # Accented letters check the 8-bit decoding; a comma and quotes check whole-line reads.
    rights = [2, 1, 3, 3, 2, 1, 2, 3, 1, 2]
    return QuestionSet([
        Question(f"Prima serie, domanda {n}: perché è scritta così, \"tra virgolette\"?",
                 (f"Risposta uno della domanda {n}", f"Risposta due della domanda {n}",
                  f"Risposta tre della domanda {n}"),
                 right, f"Spiegazione {n}: la risposta giusta è la numero {right}.")
        for n, right in enumerate(rights, start=1)])


def set_two():
    rights = [3, 3, 1, 2, 1, 2, 3, 1, 2, 1]
    return QuestionSet([
        Question(f"Seconda serie, domanda {n}?",
                 (f"Seconda serie, uno ({n})", f"Seconda serie, due ({n})", f"Seconda serie, tre ({n})"),
                 right, f"Seconda serie, spiegazione {n}.")
        for n, right in enumerate(rights, start=1)])


def damaged_set():
    """A set with garbage bytes, a solution that is no number, and its end missing.

    Returns the bytes and what a player should find: the question texts, the answers of
    question 1, and the right answer of each question (None: no answer can be right)."""
    good = set_one()
    lines = [q.text.encode("cp1252") for q in good.questions]
    # Bytes that Windows-1252 leaves undefined, control bytes and a NUL inside a line.
    lines[2] = b"Domanda rovinata \x81\x8d\x8f\x90\x9d\x01\x1b fine"
    lines[3] = b"Prima del nulla\x00dopo il nulla"
    for a in range(3):
        lines += [q.answers[a].encode("cp1252") for q in good.questions]
    solutions = [b"2", b"tre", b"3", b"1", b"2", b"1", b"3"]  # stops after question 7
    lines += solutions
    data = b"".join(line + b"\r\n" for line in lines)
    rights = [2, None, 3, 1, 2, 1, 3, None, None, None]
    return data, good, rights
