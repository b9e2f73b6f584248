// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's data lie (the folder that holds "Files") and where the record
// file is kept.
#pragma once

#include <QByteArray>
#include <QString>

// How a copy of the program is laid out: a portable copy (the build tree, an unpacked
// folder) has Files beside the executable; an installed one has it in
// <prefix>/share/stellaro.
struct ProgramLayout {
    QString folder;
    bool installed = false;
};
ProgramLayout findProgramLayout(const QString& executableFolder);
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
    QString read;
    QString write;  // empty: it cannot be kept anywhere
};
// An installed copy keeps the record in the user's data folder, never in its installed
// data. A portable copy keeps it in Files beside the program; when that folder cannot
// be written (a read-only medium), the user's own copy is kept instead, and until that
// copy exists the record beside the program is read, so the user's copy starts from it.
RecordPaths chooseRecordPaths(const QString& programFolder, bool installed, bool filesWritable,
                              const QString& userFolder, bool userCopyExists);
// The paths for a copy laid out so, as the user's folders and the disk are now.
RecordPaths recordPathsFor(const ProgramLayout& layout);
