// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The classic BASIC text-file services the data files are written with: 8-bit
// Windows-1252 text, CR LF line ends, whole-line reads, delimited fields, numbers
// printed with a leading and a trailing blank.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace basic {

QString decode1252(const QByteArray& bytes);
// Characters that Windows-1252 cannot hold become "?", one for each code point
// (a surrogate pair is one "?").
QByteArray encode1252(const QString& text);

// A numeric field as the file holds it.
struct NumberField {
    QString text;                 // up to its delimiter, blanks after the number included
    std::optional<qint16> value;  // nothing when it is not a whole number in range
};

// Reads whole lines and delimited fields from the bytes of one file.
// A line ends at CR LF, at a CR alone, or at a LF alone. Every read returns
// nothing when it cannot be done (past the end, a number that is not one); a
// failed read consumes nothing the next read could use.
class TextReader {
public:
    explicit TextReader(QByteArray bytes);
    bool atEnd() const;
    // The rest of the current line, without its line end. A last line without a
    // line end is still read.
    std::optional<QString> readLine();
    // A text field: leading blanks skipped; "quoted" taken without the quotes (up to
    // the closing quote or the line end), and whatever follows up to the delimiter
    // skipped; otherwise it ends at a comma or the line end, trailing blanks dropped.
    // The delimiter is consumed. An empty line gives an empty field.
    std::optional<QString> readField();
    // A numeric field: blanks and line ends before it skipped; a whole number in
    // the signed 16-bit range, ended by a comma or the line end (consumed). A field
    // that is not such a number fails but is consumed, so the next read takes the
    // next field.
    std::optional<qint16> readNumber();
    // The same read with the field as written: nothing only past the end.
    std::optional<NumberField> readNumberField();
    // The line (from 1) that the text of the last read that found one starts on.
    int lastReadLine() const { return lastReadLine_; }

private:
    bool atLineEnd() const;
    // Moves past one line end (CR LF, CR or LF), if there is one.
    void skipLineEnd();
    void skipBlanks();
    // Moves past the rest of the field and its delimiter; returns where the field ended.
    qsizetype skipToDelimiter();

    QByteArray data_;
    qsizetype pos_ = 0;
    int line_ = 1;  // the line pos_ is on
    int lastReadLine_ = 0;
};

// One line of text as written to a file: the encoded text and CR LF.
QByteArray textLine(const QString& text);
// A signed 16-bit number as written to a file: " 3 \r\n", "-5 \r\n".
QByteArray numberLine(qint16 value);
// A number as BASIC prints it into a caption: a blank (or the minus sign), then the
// digits: " 3", "-5".
QString str(int value);
// The value of the leading number of a text (blanks before it skipped, an
// optional sign, digits, an optional fraction); 0 when it has none.
double leadingNumber(const QString& text);

}  // namespace basic
