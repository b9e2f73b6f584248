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
    std::optional<qint16> serie;     // line 3, a numeric field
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
QByteArray recordFileBytes(const QString& caption, const QString& tag, qint16 serie);

// Replaces the file atomically with the three lines (the old file or the new one
// survives a crash or a full disk). Returns false, leaving the old file as it was,
// when it could not be written; a file this user may not write (another user's, even
// in a folder anyone may write) is left alone, and one without any write permission
// counts as read-only, for root too.
bool writeRecordFile(const QString& path, const QString& caption, const QString& tag, qint16 serie);
// Writes the record to the first of the places that takes it; false when none does.
bool keepRecord(const QStringList& places, const QString& caption, const QString& tag,
                qint16 serie);

#ifdef Q_OS_WIN
// A file marked hidden or system, which the record's lookup does not find.
bool hiddenOrSystemFile(const QString& path);
#endif

// The next question set: 1, 2, 3, 4, then 1 again; any value above 4 (or that cannot
// be raised) gives 1, and values of 4 or less are raised by one.
qint16 nextSerie(qint16 serie);

// The record label shows when the leading number of the score text is above 1.
bool recordLabelVisible(const QString& scoreText);

// The name as the record keeps it: the characters the record file can hold (line
// breaks and control characters as blanks, others outside Windows-1252 as "?"), then
// the first n of them.
constexpr int kRecordNameLength = 16;
QString recordName(const QString& typed, int n = kRecordNameLength);

// "Record: 700 " followed by the first 16 characters of the name as the record keeps it.
QString newRecordCaption(int punteggio, const QString& name);
