// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers shared by the test programs.
#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace fixtures {
// A fresh program folder with an empty Files subfolder.
struct ProgramFolder {
    QTemporaryDir dir;
    ProgramFolder();
    QString path() const { return dir.path(); }
    QString file(const QString& name) const;  // path of Files/<name>
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    // Copy shipped files (from the source tree's Files folder) into this one.
    void copyShipped(const QStringList& names) const;
};
QString sourceDir();
QString binaryDir();

// A symbolic link at link to target: true when the system made a real one (a reparse
// point on Windows, where Wine makes none; QFile::link would make a shortcut there).
bool makeLink(const QString& target, const QString& link);

// The user "nobody", a second user without privileges, for tests run as root.
constexpr unsigned kOtherUser = 65534;
// Runs fn in a child process as that user and returns what it returns; -1 when the child
// could not become that user or did not end normally. Root only.
int runAsOtherUser(const std::function<int()>& fn);
// Lets that user into a test's folder: the folder is made readable and searchable by all.
void openToOthers(const QString& folder);
}  // namespace fixtures
