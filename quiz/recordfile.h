// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record file Files/Record.dat: three lines, the record label's caption, the
// record score text and the number of the question set used last.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct RecordContents {
    std::optional<QString> caption;  // line 1, whole
    std::optional<QString> tag;      // line 2, a delimited field
    std::optional<qint16> set;       // line 3, a numeric field
    // The last text the read obtained (tag, else caption, else empty): the
    // text whose leading number decides whether the record label shows.
    QString scoreText;
    // When the file was last written, in nanoseconds since 1970; 0 when nothing was read.
    qint64 writtenAt = 0;
};

// Reads what the file holds; a missing file, one that is not an ordinary file or
// cannot be read gives nothing.
RecordContents readRecordFile(const QString& path);
// Reads the record kept in several places: the lines of the one with the higher record
// score (the first on a tie), with the set number of the one written last, so a record
// kept in one place while the other could not be written is not forgotten. One place
// reads as readRecordFile does.
RecordContents readRecordFiles(const QStringList& paths);
// The same reading over the bytes of a file already loaded.
RecordContents parseRecordFile(const QByteArray& bytes);
// The bytes of the three lines as the file holds them.
QByteArray recordFileBytes(const QString& caption, const QString& tag, qint16 set);

// Replaces the file atomically with the three lines (the old file or the new one
// survives a crash or a full disk). Returns false, leaving the old file as it was,
// when it could not be written; a file this user may not write (another user's, even
// in a folder anyone may write) is left alone, and one without any write permission
// counts as read-only, for root too.
bool writeRecordFile(const QString& path, const QString& caption, const QString& tag, qint16 set);
// Writes the record to the first of the places that takes it; false when none does.
bool keepRecord(const QStringList& places, const QString& caption, const QString& tag, qint16 set);

#ifdef Q_OS_WIN
// A file marked hidden or system, which the record's lookup does not find.
bool hiddenOrSystemFile(const QString& path);
#endif
