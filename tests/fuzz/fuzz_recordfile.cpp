// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: a record file of any bytes, rewritten the way the load sequence does it,
// keeps its caption and set number, and is stable after one rewrite; no crash, hang or leak.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "quiz/recordfile.h"
#include "quiz/rules.h"

namespace {
void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "record file: %s\n", what);
    std::abort();
}

bool hasLineEnd(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

// What the load sequence writes after reading a file at start-up: the label's caption
// and tag (the design-time ones where the file had none) and the rotated set number.
QByteArray rewritten(const RecordContents& r) {
    return recordFileBytes(r.caption.value_or(QStringLiteral("Record: 0")),
                           r.tag.value_or(QString()), nextSet(r.set.value_or(0)));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RecordContents first = parseRecordFile(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (first.caption) check(!hasLineEnd(*first.caption), "the caption holds a line end");
    if (first.tag) check(!hasLineEnd(*first.tag), "the tag holds a line end");
    check(first.scoreText == first.tag.value_or(first.caption.value_or(QString())),
          "the score text is not the last text read");

    const RecordContents second = parseRecordFile(rewritten(first));
    check(second.caption == first.caption.value_or(QStringLiteral("Record: 0")),
          "the caption changed");
    check(second.tag.has_value(), "the rewritten file lost its score line");
    // A tag read from quotes may hold a comma; written bare, the comma splits it and
    // what follows takes the set number's place. Any other tag keeps the number.
    if (!first.tag.value_or(QString()).contains(u','))
        check(second.set == nextSet(first.set.value_or(0)), "the set number changed");

    const RecordContents third = parseRecordFile(rewritten(second));
    check(third.caption == second.caption, "the caption changed on the second rewrite");
    check(third.tag == second.tag, "the score text changed on the second rewrite");
    check(third.set == nextSet(second.set.value_or(0)),
          "the set number changed on the second rewrite");
    return 0;
}
