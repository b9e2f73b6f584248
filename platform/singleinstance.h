// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tells whether another instance of the program is already running.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

class SingleInstance {
public:
    // lockFolders: the places tried in turn for the lock; by default the user's private
    // runtime folder, then the user's data folder for the program.
    explicit SingleInstance(QStringList lockFolders = defaultLockFolders());
    explicit SingleInstance(const QString& lockFolder) : SingleInstance(QStringList{lockFolder}) {}
    ~SingleInstance();

    static QStringList defaultLockFolders();
    // Whether a folder may hold the lock: a folder (not a link to one) that belongs to
    // this user and that nobody else may write, so no other user can plant a lock there.
    static bool privateFolder(const QString& path);

    // True when another running instance holds the lock. Otherwise this object
    // holds it until destroyed (a lock left by a crashed instance is taken over).
    // When no private folder can hold a lock, the check is skipped: false, with a
    // warning, and checkSkipped() tells so.
    bool otherInstanceRunning();
    bool checkSkipped() const { return skipped_; }
    QString lockPath() const;
    // Gives the lock up (before the program ends at once).
    void release();

private:
    QStringList lockFolders_;
#ifdef Q_OS_WIN
    struct Mutex;  // a named mutex of the user's session, held while the object lives
    std::unique_ptr<Mutex> mutex_;
#else
    std::unique_ptr<QLockFile> lock_;
#endif
    QString lockPath_;
    bool skipped_ = false;
};
