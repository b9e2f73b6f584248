// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/singleinstance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "base/filename.h"
#include "platform/programfolder.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// The lock is Qt's, which reads every file name as UTF-8: to it a folder whose name is
// not would be another folder, made beside the real one.
bool qtCanName(const QString& folder) {
    return QFile::encodeName(folder) == basic::fileNameBytes(folder);
}

// A lock records its holder's process, program and machine; a power cut or a crash
// while it was written leaves one that cannot be read, which nothing holds. The moment
// a lock takes to be written is left to it.
constexpr qint64 kUnreadableLockGraceMs = 10 * 1000;
// Whether the holder of a lock written on another machine sharing the home folder still
// runs cannot be asked from here: such a lock counts for a day.
constexpr int kForeignLockStaleMs = 24 * 3600 * 1000;

bool unreadableAndNotNew(const QLockFile& lock) {
    if (lock.getLockInfo(nullptr, nullptr, nullptr)) return false;
    const QFileInfo info(lock.fileName());
    return info.exists() &&
           qAbs(info.lastModified().msecsTo(QDateTime::currentDateTime())) > kUnreadableLockGraceMs;
}

}  // namespace

SingleInstance::SingleInstance(QStringList lockFolders) : lockFolders_(std::move(lockFolders)) {}

SingleInstance::~SingleInstance() = default;

QStringList SingleInstance::defaultLockFolders() {
    QStringList folders;
#ifdef Q_OS_UNIX
    // Not Qt's runtime location: when the runtime folder is missing or not the user's,
    // it falls back to the shared temporary folder, where anyone may plant a lock.
    const QString runtime = basic::fileNameFromBytes(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && qtCanName(runtime))
        folders << runtime;
#endif
    const QString data = userDataFolder();
    if (!data.isEmpty() && qtCanName(data)) folders << data;
    return folders;
}

bool SingleInstance::privateFolder(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && !(st.st_mode & (S_IWGRP | S_IWOTH));
#else
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink();
#endif
}

QString SingleInstance::lockPath() const { return lockPath_; }

bool SingleInstance::otherInstanceRunning() {
    if (lock_ && lock_->isLocked()) return false;
    skipped_ = false;
    for (const QString& folder : lockFolders_) {
        if (!QFileInfo::exists(folder)) {
#ifdef Q_OS_UNIX
            // Made private from the start; the folders above it are the user's own.
            if (!QDir().mkpath(QFileInfo(folder).path()) ||
                ::mkdir(QFile::encodeName(folder).constData(), 0700) != 0)
                continue;
#else
            if (!QDir().mkpath(folder)) continue;
#endif
        }
        if (!privateFolder(folder)) continue;
        auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/stellaro.lock"));
        // Stale: a lock whose process is gone from this machine, one of another machine
        // older than a day, one that cannot be read. A live holder keeps its lock
        // whatever its age: the lock library removes none that a process holds open.
        lock->setStaleLockTime(kForeignLockStaleMs);
        bool locked = lock->tryLock(0);
        if (!locked && lock->error() == QLockFile::LockFailedError && unreadableAndNotNew(*lock) &&
            lock->removeStaleLockFile())
            locked = lock->tryLock(0);
        if (locked) {
            lockPath_ = lock->fileName();
            lock_ = std::move(lock);
            return false;
        }
        // Only a live holder counts; a folder we cannot write hands over to the next.
        if (lock->error() == QLockFile::LockFailedError) {
            lockPath_ = lock->fileName();
            return true;
        }
    }
    skipped_ = true;
    lockPath_.clear();
    qWarning(
        "stellaro: no private folder can hold the lock against a second instance; "
        "the check is skipped");
    return false;
}

void SingleInstance::release() { lock_.reset(); }
