// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/questioncheck.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "base/boundedread.h"
#include "gui/textlayout.h"
#include "gui/twips.h"
#include "quiz/basictext.h"
#include "quiz/rules.h"

namespace questioncheck {

// A line of 0 marks a problem with the whole file, so the text then carries no line number:
// "D1.dat: message" instead of "D1.dat:12: message".
QString Problem::text() const {
    if (line > 0) return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
    return QStringLiteral("%1: %2").arg(file, message);
}

namespace {

bool isLineEndChar(char c) { return c == '\r' || c == '\n'; }

// None marks only a last line that the file ends without a line end.
enum class LineEnd { CrLf, Cr, Lf, None };

// One line as byte offsets into the file, with its line end excluded from start..end.
struct Line {
    qsizetype start = 0;
    qsizetype end = 0;  // where the line end (or the file) begins
    LineEnd lineEnd = LineEnd::None;
};

// The lines as the game's reader sees them: CR LF, a CR alone or a LF alone ends one.
std::vector<Line> splitLines(const QByteArray& d) {
    std::vector<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < d.size(); ++i) {
        const char c = d.at(i);
        if (!isLineEndChar(c)) continue;
        // A LF is assumed first and corrected below when the byte is a CR.
        Line line{start, i, LineEnd::Lf};
        if (c == '\r') {
            // A CR followed by LF is one line end; the LF is skipped so it does not end a second,
            // empty line. For "a\r\nb\rc" the lines are a (CrLf), b (Cr) and c (None).
            const bool pair = i + 1 < d.size() && d.at(i + 1) == '\n';
            line.lineEnd = pair ? LineEnd::CrLf : LineEnd::Cr;
            if (pair) ++i;
        }
        lines.push_back(line);
        start = i + 1;
    }
    // Text after the last line end is a line of its own; a file ending in a line end gets no empty
    // extra line, and an empty file has no lines.
    if (start < d.size()) lines.push_back({start, d.size(), LineEnd::None});
    return lines;
}

// A solution's value as the game reads it, for each of the questions.
using SolutionValues = std::array<std::optional<int>, kQuestionsPerGame>;

// Reads the bytes with the game's own reader, noting the line each item starts on.
Layout readLayout(const QByteArray& bytes, SolutionValues& solutionValues) {
    Layout layout;
    layout.lineCount = static_cast<int>(splitLines(bytes).size());
    // A missing item points one line past the end, so it sorts after every problem on a real line.
    const Entry missing{false, QString(), layout.lineCount + 1};
    basic::TextReader in(bytes);
    auto readLine = [&in, &missing] {
        const std::optional<QString> line = in.readLine();
        // Each item carries the line the reader reports for what it just read.
        return line ? Entry{true, *line, in.lastReadLine()} : missing;
    };
    // The order of reading is questions, then all first answers, then all second answers and so
    // on, which is why answers are indexed [answer][question].
    for (Entry& q : layout.questions) q = readLine();
    for (auto& answers : layout.answers) {
        for (Entry& a : answers) a = readLine();
    }
    for (int q = 0; q < kQuestionsPerGame; ++q) {
        // A solution is read as a number field: its text is kept, trimmed, even when it does not
        // parse, and a value is stored only when it does, so checkLayout can tell a non-number
        // from an out-of-range number.
        const std::optional<basic::NumberField> field = in.readNumberField();
        if (!field) {
            layout.solutions[q] = missing;
            continue;
        }
        layout.solutions[q] = {true, field->text.trimmed(), in.lastReadLine()};
        if (field->value) solutionValues[q] = *field->value;
    }
    for (Entry& e : layout.explanations) e = readLine();
    // The first text after the last explanation, which the game never reads.
    while (const std::optional<QString> line = in.readLine()) {
        if (std::any_of(line->begin(), line->end(),
                        [](QChar c) { return c != u' ' && c != u'\t'; })) {
            layout.trailingLine = in.lastReadLine();
            break;
        }
    }
    return layout;
}

// For example, byte 0x81 gives "0x81", two upper-case hex digits.
QString hex(unsigned char b) { return QString::asprintf("0x%02X", b); }

bool isUndefinedIn1252(unsigned char b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}
// Tab is allowed; CR and LF never reach this test, since splitLines has already taken them out of
// every line's text.
bool isControl(unsigned char b) { return (b < 0x20 && b != '\t') || b == 0x7F; }

// Text with letters beyond ASCII that is valid UTF-8 was saved in the wrong encoding:
// Windows-1252 accented letters are lone bytes, never valid UTF-8 sequences.
bool looksLikeUtf8(const QByteArray& text) {
    // Pure ASCII is the same in both encodings, so it proves nothing and is not reported.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return false;
    // The decoded text is not used; only whether decoding hit an invalid sequence matters. The "è"
    // saved as UTF-8 is the valid pair C3 A8, while in Windows-1252 it is the lone byte E8, which
    // is not valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(text);
    return !utf8.hasError();
}

void checkBytes(const QString& file, const QByteArray& bytes, QList<Problem>& out) {
    const std::vector<Line> lines = splitLines(bytes);
    int number = 0;
    int crLf = 0;
    QList<Problem> badEnds;
    for (const Line& line : lines) {
        ++number;
        // The line's text without its line end, so columns count from the line's first byte.
        const QByteArray text = bytes.mid(line.start, line.end - line.start);
        int bad = 0;
        qsizetype first = -1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto b = static_cast<unsigned char>(text.at(i));
            if (isUndefinedIn1252(b) || isControl(b)) {
                // Only the first bad byte is named, with a 1-based column; the rest are only
                // counted.
                if (first < 0) first = i;
                ++bad;
            }
        }
        if (first >= 0) {
            const auto b = static_cast<unsigned char>(text.at(first));
            QString message =
                isControl(b)
                    ? QStringLiteral("carattere di controllo %1 alla colonna %2")
                          .arg(hex(b))
                          .arg(first + 1)
                    : QStringLiteral("il byte %1 alla colonna %2 non è un carattere Windows-1252")
                          .arg(hex(b))
                          .arg(first + 1);
            if (bad > 1)
                message += QStringLiteral(" (e altri %1 byte non validi nella riga)").arg(bad - 1);
            out.append({file, number, Kind::NotCp1252, message});
        } else if (looksLikeUtf8(text)) {
            out.append(
                {file, number, Kind::NotCp1252,
                 QStringLiteral(
                     "la riga è scritta in UTF-8 (il gioco leggerebbe «%1»): salva il file in "
                     "Windows-1252")
                     .arg(basic::decode1252(text).left(40))});
        }
        switch (line.lineEnd) {
            case LineEnd::CrLf:
                ++crLf;
                break;
            case LineEnd::Cr:
                badEnds.append({file, number, Kind::LineEnd,
                                QStringLiteral("la riga finisce con CR senza LF")});
                break;
            case LineEnd::Lf:
                badEnds.append({file, number, Kind::LineEnd,
                                QStringLiteral("la riga finisce con LF senza CR")});
                break;
            // A last line without a line end is not reported.
            case LineEnd::None:
                break;
        }
    }
    // A file saved with Unix line ends gets one message, not one per line.
    const bool allLf = crLf == 0 && !badEnds.isEmpty() &&
                       std::all_of(lines.begin(), lines.end(), [](const Line& l) {
                           return l.lineEnd == LineEnd::Lf || l.lineEnd == LineEnd::None;
                       });
    if (allLf) {
        out.append({file, badEnds.first().line, Kind::LineEnd,
                    QStringLiteral(
                        "tutte le righe finiscono con LF (a capo Unix): il gioco vuole CR LF")});
    } else {
        out.append(badEnds);
    }
}

// Indexes are 0-based and the names 1-based: questionName(0) is "la domanda 1".
QString questionName(int q) { return QStringLiteral("la domanda %1").arg(q + 1); }
QString answerName(int a, int q) {
    return QStringLiteral("la risposta %1 della domanda %2").arg(a + 1).arg(q + 1);
}
QString solutionName(int q) { return QStringLiteral("la soluzione della domanda %1").arg(q + 1); }
QString explanationName(int q) {
    return QStringLiteral("la spiegazione della domanda %1").arg(q + 1);
}

// Two texts that a player would take for the same one.
QString comparable(const QString& text) { return text.simplified().toCaseFolded(); }

void checkLayout(const QString& file, const Layout& layout, const SolutionValues& values,
                 QList<Problem>& out) {
    // An Item refers into layout, so items must not outlive it; here both are local to the call.
    struct Item {
        const Entry& entry;
        QString name;
        // Solutions are not text: an empty solution is reported below as not being a number, not
        // as empty.
        bool isText;
    };
    std::vector<Item> items;
    // Items go in the game's reading order, so the first missing one is the earliest item the file
    // fails to reach.
    for (int q = 0; q < kQuestionsPerGame; ++q)
        items.push_back({layout.questions[q], questionName(q), true});
    for (int a = 0; a < kAnswers; ++a)
        for (int q = 0; q < kQuestionsPerGame; ++q)
            items.push_back({layout.answers[a][q], answerName(a, q), true});
    for (int q = 0; q < kQuestionsPerGame; ++q)
        items.push_back({layout.solutions[q], solutionName(q), false});
    for (int q = 0; q < kQuestionsPerGame; ++q)
        items.push_back({layout.explanations[q], explanationName(q), true});
    // The first item the file does not reach: everything after it is missing too.
    for (const Item& item : items) {
        if (item.entry.present) continue;
        // The name starts with "la", so "del" plus "la domanda 3" reads "della domanda 3".
        out.append({file, item.entry.line, Kind::MissingLine,
                    QStringLiteral(
                        "il file finisce prima del%1: un set ha 60 righe (10 domande, 30 risposte, "
                        "10 soluzioni, 10 spiegazioni), questo ne ha %2")
                        .arg(item.name)
                        .arg(layout.lineCount)});
        // Only the first missing item is reported; the file ran out there, so every later item is
        // missing as well.
        break;
    }
    for (const Item& item : items) {
        // Text of only white space counts as empty.
        if (item.isText && item.entry.present && item.entry.text.trimmed().isEmpty())
            out.append(
                {file, item.entry.line, Kind::EmptyText, item.name + QStringLiteral(" è vuota")});
    }
    for (int q = 0; q < kQuestionsPerGame; ++q) {
        const Entry& s = layout.solutions[q];
        if (!s.present) continue;
        if (!values[q]) {
            out.append(
                {file, s.line, Kind::BadSolution,
                 solutionName(q) + QStringLiteral(" non è un numero intero: «%1»").arg(s.text)});
        } else if (*values[q] < 1 || *values[q] > kAnswers) {
            out.append(
                {file, s.line, Kind::BadSolution,
                 solutionName(q) + QStringLiteral(" è %1: deve essere 1, 2 o 3").arg(*values[q])});
        }
    }
    for (int q = 0; q < kQuestionsPerGame; ++q) {
        for (int a = 1; a < kAnswers; ++a) {
            const Entry& later = layout.answers[a][q];
            // Empty answers are skipped here, since they were already reported as empty above.
            if (!later.present || later.text.trimmed().isEmpty()) continue;
            // A later answer is compared only with earlier answers to the same question, and is
            // reported once, against the first equal one. Two equal answers give one message, not
            // two.
            for (int b = 0; b < a; ++b) {
                if (comparable(layout.answers[b][q].text) != comparable(later.text)) continue;
                out.append(
                    {file, later.line, Kind::Duplicate,
                     answerName(a, q) + QStringLiteral(" è uguale alla risposta %1 (riga %2)")
                                            .arg(b + 1)
                                            .arg(layout.answers[b][q].line)});
                break;
            }
        }
    }
    if (layout.trailingLine > 0) {
        out.append({file, layout.trailingLine, Kind::TrailingText,
                    QStringLiteral("testo dopo la decima spiegazione: il gioco non lo legge")});
    }
}

void checkFit(const QString& file, const Entry& entry, const QString& name, int pointSize, Box box,
              const QString& place, QList<Problem>& out) {
    // When the text does not fit, the reason is the height if the wrapped text is too tall, and
    // otherwise the width of a word too wide for the box.
    const Fit fit = measure(entry.text, pointSize, box);
    if (fit.fits) return;
    // The box is turned into pixels the same way measure does, so the numbers in the message match
    // the ones that were tested.
    const int width = twipsToPixels(static_cast<float>(box.widthTwips));
    const int height = twipsToPixels(static_cast<float>(box.heightTwips));
    QString why;
    if (fit.height > height)
        why = QStringLiteral("a %1 punti occupa %2 righe, alte %3 px su %4 px")
                  .arg(pointSize)
                  .arg(fit.lines)
                  .arg(fit.height)
                  .arg(height);
    else
        why = QStringLiteral("a %1 punti una parola è larga %2 px su %3 px")
                  .arg(pointSize)
                  .arg(fit.width)
                  .arg(width);
    out.append(
        {file, entry.line, Kind::TooLong,
         name + QStringLiteral(" (%1 caratteri) non entra %2: ").arg(entry.text.size()).arg(place) +
             why});
}

void checkSizes(const QString& file, const Layout& layout, QList<Problem>& out) {
    for (int q = 0; q < kQuestionsPerGame; ++q) {
        const Entry& e = layout.questions[q];
        if (e.present)
            checkFit(file, e, questionName(q), kQuestionPointSize, kQuestionBox,
                     "nel riquadro della domanda", out);
    }
    for (int a = 0; a < kAnswers; ++a) {
        for (int q = 0; q < kQuestionsPerGame; ++q) {
            const Entry& e = layout.answers[a][q];
            if (e.present)
                checkFit(file, e, answerName(a, q),
                         answerStyle(static_cast<int>(e.text.size())).pointSize, kAnswerBox,
                         "nel pulsante", out);
        }
    }
    for (int q = 0; q < kQuestionsPerGame; ++q) {
        const Entry& e = layout.explanations[q];
        if (!e.present) continue;
        // When explanationPointSize gives no size for a length, the text cannot be measured and is
        // reported on its length alone.
        const std::optional<int> size = explanationPointSize(static_cast<int>(e.text.size()));
        if (size) {
            checkFit(file, e, explanationName(q), *size, kExplanationBox, "nel pannello", out);
        } else {
            out.append(
                {file, e.line, Kind::TooLong,
                 explanationName(q) + QStringLiteral(" ha %1 caratteri: da 2000 in su il gioco non "
                                                     "sa a che dimensione mostrarla")
                                          .arg(e.text.size())});
        }
    }
}

}  // namespace

Fit measure(const QString& text, int pointSize, Box box) {
    QFont font{QString::fromLatin1(kFontFamily)};
    // The point size is converted to pixels so the measurement does not depend on the screen's
    // DPI.
    font.setPixelSize(pointsToPixels(pointSize));
    font.setWeight(QFont::Normal);
    const QFontMetrics metrics(font);
    const int width = twipsToPixels(static_cast<float>(box.widthTwips));
    const int height = twipsToPixels(static_cast<float>(box.heightTwips));
    // Laid out as the game's labels lay it out, long words broken inside.
    const QSize needed = labelTextSize(font, width, text, Qt::AlignHCenter | Qt::AlignTop);
    Fit fit;
    fit.width = needed.width();
    fit.height = needed.height();
    fit.lines =
        text.isEmpty() ? 0 : std::max(1, qRound(double(needed.height()) / metrics.lineSpacing()));
    fit.fits = fit.width <= width && fit.height <= height;
    return fit;
}

// The parsed solution values are thrown away; callers get the texts and their lines only.
Layout readLayout(const QByteArray& bytes) {
    SolutionValues values;
    return readLayout(bytes, values);
}

QList<Problem> checkSet(const QString& file, const QByteArray& bytes) {
    QList<Problem> out;
    checkBytes(file, bytes, out);
    SolutionValues values;
    const Layout layout = readLayout(bytes, values);
    checkLayout(file, layout, values, out);
    checkSizes(file, layout, out);
    // The checks append in groups, so sorting by line interleaves them. Because the sort is
    // stable, problems on the same line keep the order of the checks, and problems about missing
    // items, placed one line past the end, come last.
    std::stable_sort(out.begin(), out.end(),
                     [](const Problem& a, const Problem& b) { return a.line < b.line; });
    return out;
}

QList<Problem> checkFiles(const QStringList& paths) {
    QList<Problem> out;
    struct Seen {
        QString file;
        int line;
    };
    // The first place each question was seen, shared across all the files in the order given. A
    // question is reported at every later place it appears, never at its first.
    QHash<QString, Seen> questions;
    for (const QString& path : paths) {
        const std::optional<QByteArray> bytes = basic::readSmallFile(path);
        if (!bytes) {
            out.append({path, 0, Kind::Unreadable,
                        QStringLiteral("non riesco a leggere il file (manca, non è leggibile o è "
                                       "più grande di 1 MB)")});
            continue;
        }
        QList<Problem> problems = checkSet(path, *bytes);
        // The bytes are read a second time for the question texts. Questions that are missing or
        // blank are not compared, since checkSet already reports them.
        for (const Entry& q : readLayout(*bytes).questions) {
            if (!q.present || q.text.trimmed().isEmpty()) continue;
            const QString key = comparable(q.text);
            const auto first = questions.constFind(key);
            if (first == questions.constEnd()) {
                questions.insert(key, {path, q.line});
                continue;
            }
            const QString where =
                first->file == path ? QStringLiteral("alla riga %1").arg(first->line)
                                    : QStringLiteral("in %1:%2").arg(first->file).arg(first->line);
            problems.append({path, q.line, Kind::Duplicate,
                             QStringLiteral("la stessa domanda è già ") + where});
        }
        // Sorted again because the duplicate questions were appended after checkSet's own sort.
        // Problems stay grouped by file, in the order the paths were given.
        std::stable_sort(problems.begin(), problems.end(),
                         [](const Problem& a, const Problem& b) { return a.line < b.line; });
        out.append(problems);
    }
    return out;
}

}  // namespace questioncheck
