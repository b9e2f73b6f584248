// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's data lie (the folder that holds "Files") and where the record
// file is kept.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How a copy of the program is laid out: a portable copy (the build tree, an unpacked
// folder) has Files beside the executable; an installed one has it in
// <prefix>/share/stellaro.
struct ProgramLayout {
    QString folder;
    bool installed = false;
};
ProgramLayout findProgramLayout(const QString& executableFolder);
// The folder that holds the running executable, named by the system's bytes.
QString executableFolder();
// The layout of the running program.
ProgramLayout runningProgramLayout();

// The base of the user's data folders by the XDG rules: $XDG_DATA_HOME when it is an
// absolute path, else <home>/.local/share, where home is $HOME when absolute, else the
// account's home folder. Relative settings are invalid and ignored; empty when no
// absolute home can be found.
QString xdgDataHome(const QByteArray& xdgDataHomeVar, const QByteArray& homeVar,
                    const QString& accountHome);
// The user's own folder for the program's data (~/.local/share/stellaro); empty when
// there is none.
QString userDataFolder();

// Where the record is read from and written to.
struct RecordPaths {
    // Every place a record may be kept; the better record among them counts.
    QStringList read;
    // The places that may keep a new record, tried in turn: the first that takes it
    // keeps it. Empty: it cannot be kept anywhere.
    QStringList write;
};
// Both copies, the one beside the program and the user's own, are read. A portable copy
// keeps the record in Files beside the program when it may replace it there, and in the
// user's own copy when that write fails; when it may not (a read-only medium, another
// user's read-only record) the user's own copy keeps it. An installed copy keeps it in
// the user's own copy alone, never in its installed data.
RecordPaths chooseRecordPaths(const QString& programFolder, bool installed, bool besideWritable,
                              const QString& userFolder, bool userFolderExists);
// The paths for a copy laid out so, as the disk is now, with the user's own folder for
// the program's data, which is made when it is missing.
RecordPaths recordPathsFor(const ProgramLayout& layout, const QString& userFolder);
