// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/basictext.h"

#include <QHash>
#include <utility>

namespace basic {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEndChar(char c) { return c == '\r' || c == '\n'; }

// Windows-1252 is Latin-1 but for 0x80-0x9F, where it has typographic signs; the five
// bytes it leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// characters of the same number, as the system's decoder reads them. The code page is
// written here rather than asked of ICU, whose converter costs the program a megabyte
// of memory and milliseconds at start-up to read a few hundred bytes.
constexpr char16_t kBytes80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Unicode code point -> byte, built from the decoder itself so that encoding is
// its exact inverse. QStringEncoder would write 0x1A for what it cannot map, and a
// real 0x1A in a text could not be told apart from that.
const QHash<char32_t, char>& encodeTable() {
    static const QHash<char32_t, char> table = [] {
        QHash<char32_t, char> t;
        QByteArray all;
        for (int b = 0; b < 256; ++b) all.append(char(b));
        const QString chars = decode1252(all);
        for (int b = 0; b < chars.size() && b < 256; ++b) t.insert(chars.at(b).unicode(), char(b));
        return t;
    }();
    return table;
}

// A whole number in the signed 16-bit range, with an optional sign, and nothing else.
std::optional<qint16> toNumber(const QByteArray& field) {
    qsizetype i = 0;
    const bool negative = !field.isEmpty() && field.at(0) == '-';
    if (!field.isEmpty() && (field.at(0) == '-' || field.at(0) == '+')) ++i;
    if (i == field.size()) return std::nullopt;
    long value = 0;
    for (; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 32768) return std::nullopt;  // stop long digit runs early
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<qint16>(value);
}

}  // namespace

QString decode1252(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kBytes80To9F[b - 0x80] : char16_t(b));
    }
    return text;
}

QByteArray encode1252(const QString& text) {
    const auto& table = encodeTable();
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t cp : text.toUcs4()) out.append(table.value(cp, '?'));
    return out;
}

TextReader::TextReader(QByteArray bytes) : data_(std::move(bytes)) {}

bool TextReader::atEnd() const { return pos_ >= data_.size(); }

bool TextReader::atLineEnd() const { return !atEnd() && isLineEndChar(data_.at(pos_)); }

void TextReader::skipLineEnd() {
    if (atEnd()) return;
    if (data_.at(pos_) == '\r' && pos_ + 1 < data_.size() && data_.at(pos_ + 1) == '\n') {
        pos_ += 2;
        ++line_;
    } else if (isLineEndChar(data_.at(pos_))) {
        ++pos_;
        ++line_;
    }
}

void TextReader::skipBlanks() {
    while (!atEnd() && isBlank(data_.at(pos_))) ++pos_;
}

qsizetype TextReader::skipToDelimiter() {
    while (!atEnd() && data_.at(pos_) != ',' && !isLineEndChar(data_.at(pos_))) ++pos_;
    const qsizetype end = pos_;
    if (!atEnd() && data_.at(pos_) == ',') {
        ++pos_;
    } else {
        skipLineEnd();
    }
    return end;
}

std::optional<QString> TextReader::readLine() {
    if (atEnd()) return std::nullopt;
    lastReadLine_ = line_;
    const qsizetype start = pos_;
    while (!atEnd() && !isLineEndChar(data_.at(pos_))) ++pos_;
    const QByteArray line = data_.mid(start, pos_ - start);
    skipLineEnd();
    return decode1252(line);
}

std::optional<QString> TextReader::readField() {
    skipBlanks();
    if (atEnd()) return std::nullopt;
    lastReadLine_ = line_;
    if (atLineEnd()) {
        skipLineEnd();
        return QString();
    }
    if (data_.at(pos_) == '"') {
        const qsizetype start = ++pos_;
        while (!atEnd() && data_.at(pos_) != '"' && !isLineEndChar(data_.at(pos_))) ++pos_;
        const QByteArray field = data_.mid(start, pos_ - start);
        if (!atEnd() && data_.at(pos_) == '"') ++pos_;
        skipToDelimiter();
        return decode1252(field);
    }
    const qsizetype start = pos_;
    qsizetype end = skipToDelimiter();
    while (end > start && isBlank(data_.at(end - 1))) --end;
    return decode1252(data_.mid(start, end - start));
}

std::optional<qint16> TextReader::readNumber() {
    const std::optional<NumberField> field = readNumberField();
    return field ? field->value : std::nullopt;
}

std::optional<NumberField> TextReader::readNumberField() {
    const qsizetype before = pos_;
    const int lineBefore = line_;
    while (!atEnd()) {
        if (isBlank(data_.at(pos_)))
            ++pos_;
        else if (isLineEndChar(data_.at(pos_)))
            skipLineEnd();
        else
            break;
    }
    if (atEnd()) {
        pos_ = before;
        line_ = lineBefore;
        return std::nullopt;
    }
    lastReadLine_ = line_;
    const qsizetype start = pos_;
    const QByteArray field = data_.mid(start, skipToDelimiter() - start);
    return NumberField{decode1252(field), toNumber(field.trimmed())};
}

QByteArray textLine(const QString& text) { return encode1252(text) + "\r\n"; }

QByteArray numberLine(qint16 value) { return str(value).toLatin1() + " \r\n"; }

QString str(int value) {
    return value < 0 ? QString::number(value) : QLatin1Char(' ') + QString::number(value);
}

double leadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t')) ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) ++i;
    auto isDigit = [&](qsizetype k) { return k < n && text.at(k) >= u'0' && text.at(k) <= u'9'; };
    bool anyDigit = false;
    for (; isDigit(i); ++i) anyDigit = true;
    if (i < n && text.at(i) == u'.') {
        for (++i; isDigit(i); ++i) anyDigit = true;
    }
    if (!anyDigit) return 0;
    return text.mid(start, i - start).toDouble();
}

}  // namespace basic
