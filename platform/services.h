// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The services of the system the windows rely on, handed to every window in one
// object: sound, web links, message boxes, the program's folders, and ending the
// program. Each is always there; tests hand in fakes of their own.
#pragma once

#include <QString>
#include <functional>
#include <utility>

#include "base/filename.h"
#include "platform/programfolder.h"

class MessageBoxes;
class SoundPlayer;
class WebOpener;

// Where the program's data lie and where its record is kept.
class Folders {
public:
    virtual ~Folders() = default;
    virtual QString programFolder() const = 0;
    virtual RecordPaths recordPaths() const = 0;
    // The folder "Files" with the question sets, the sounds and the pictures.
    QString dataFolder() const { return basic::pathIn(programFolder(), QStringLiteral("Files")); }
    // A file of that folder ("splash.png").
    QString dataFile(const QString& name) const { return basic::pathIn(dataFolder(), name); }
};

// The folders of a copy of the program laid out as given, with the user's own folder
// for its data (the running program's and the user's by default).
class ProgramFolders : public Folders {
public:
    explicit ProgramFolders(ProgramLayout layout = runningProgramLayout(),
                            QString userFolder = userDataFolder())
        : layout_(std::move(layout)), userFolder_(std::move(userFolder)) {}
    QString programFolder() const override { return layout_.folder; }
    RecordPaths recordPaths() const override { return recordPathsFor(layout_, userFolder_); }

private:
    ProgramLayout layout_;
    QString userFolder_;
};

struct Services {
    // An empty endProgram is one that does nothing.
    Services(SoundPlayer& sound, WebOpener& web, MessageBoxes& boxes, const Folders& folders,
             std::function<void()> endProgram)
        : sound(sound),
          web(web),
          boxes(boxes),
          folders(folders),
          endProgram(endProgram ? std::move(endProgram) : [] {}) {}

    SoundPlayer& sound;
    WebOpener& web;
    MessageBoxes& boxes;
    const Folders& folders;
    std::function<void()> endProgram;  // ends the program at once
};
