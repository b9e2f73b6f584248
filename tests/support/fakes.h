// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fakes of the system's services, which record what the windows ask of them, and the
// services of a test: a portable program folder of its own with the fakes.
#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "platform/messagebox.h"
#include "platform/services.h"
#include "platform/sound.h"
#include "platform/webopener.h"
#include "support/fixtures.h"

// Remembers the files it was asked to play.
class RecordingSoundPlayer : public SoundPlayer {
public:
    void play(const QString& path) override { played.append(path); }
    QStringList played;
};

class RecordingWebOpener : public WebOpener {
public:
    void open(const QUrl& url) override { opened.append(url); }
    QList<QUrl> opened;
};

// Remembers the boxes shown and answers them: with `answer` when set, else the next of
// `answers`, else OK.
class FakeMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        QString text;
        msgbox::Style style;
        QString title;
    };
    msgbox::Answer show(const QString& text, msgbox::Style style, const QString& title,
                        QWidget* = nullptr) override {
        shown.append({text, style, title});
        if (answer) return answer(text, style, title);
        return answers.isEmpty() ? msgbox::Ok : answers.takeFirst();
    }
    QList<Shown> shown;
    QList<msgbox::Answer> answers;
    std::function<msgbox::Answer(const QString& text, msgbox::Style style, const QString& title)>
        answer;
};

// A fresh portable program folder (an empty Files folder), a user's data folder of its
// own and fakes for everything else.
struct TestServices {
    fixtures::ProgramFolder folder;
    QTemporaryDir userData;
    ProgramFolders folders{ProgramLayout{folder.path(), false}, userData.filePath("stellaro")};
    RecordingSoundPlayer sound;
    RecordingWebOpener web;
    FakeMessageBoxes boxes;
    int exits = 0;

    Services services() { return services(folders); }
    // The same with the folders of another copy of the program.
    Services services(const Folders& otherFolders) {
        return Services(sound, web, boxes, otherFolders, [this] { ++exits; });
    }
};
