// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/filename.h"

namespace basic {

namespace {
// Byte 0x41 is valid ASCII and never escaped, so only bytes 0x80..0xFF land here: a lone 0xE9
// becomes U+DCE9.
constexpr char16_t kEscapeBase = 0xDC00;  // byte b (0x80..0xFF) is kept as U+DC00 + b

bool continuation(uchar c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at bytes[i], and its code point; 0 when there
// is none (a stray byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF).
int utf8Sequence(const QByteArray& bytes, qsizetype i, char32_t& code) {
    const auto at = [&bytes](qsizetype k) { return uchar(bytes[k]); };
    const uchar c = at(i);
    const qsizetype left = bytes.size() - i;
    if (c < 0x80) {
        code = c;
        return 1;
    }
    int length;
    uchar low = 0x80, high = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        // Narrowing the second byte's range refuses overlong three-byte forms (E0 80..9F) and, for
        // ED, the surrogates U+D800..U+DFFF.
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        // F0 needs 90 or more, else the form is overlong; F4 allows at most 8F, which keeps the
        // code at or below U+10FFFF.
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length check comes first, so a sequence cut at the end of the bytes is never read past
    // its end.
    if (left < length || at(i + 1) < low || at(i + 1) > high) return 0;
    for (int k = 2; k < length; ++k)
        if (!continuation(at(i + k))) return 0;
    // The lead byte keeps 5, 4 or 3 bits for lengths 2, 3 or 4. For example, C3 A9 gives (0x03 <<
    // 6) | 0x29 = 0xE9.
    code = c & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) code = (code << 6) | (at(i + k) & 0x3F);
    return length;
}

void appendUtf8(QByteArray& out, char32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}
}  // namespace

QString fileNameFromBytes(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int length = utf8Sequence(bytes, i, code);
        if (length == 0) {
            name += QChar(char16_t(kEscapeBase + uchar(bytes[i])));
            ++i;
            continue;
        }
        // A code point above U+FFFF takes two UTF-16 units, a high and a low surrogate.
        if (code >= 0x10000) {
            name += QChar(QChar::highSurrogate(code));
            name += QChar(QChar::lowSurrogate(code));
        } else {
            name += QChar(char16_t(code));
        }
        i += length;
    }
    return name;
}

QByteArray fileNameBytes(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A valid pair is checked first, so its low half is never mistaken for an escaped byte.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() &&
            QChar::isLowSurrogate(name[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(c, name[i + 1].unicode()));
            ++i;
        } else if (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) {
            bytes += char(c - kEscapeBase);
        } else if (QChar::isSurrogate(c)) {
            bytes += '?';
        } else {
            appendUtf8(bytes, c);
        }
    }
    return bytes;
}

// The parts are joined as given: an empty folder gives "/name", and a folder ending in '/' gives a
// doubled slash.
QString pathIn(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name;
}

}  // namespace basic
