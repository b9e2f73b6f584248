// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The check against a second instance on Windows: a named mutex in the user's session,
// which the system removes with the last process that holds it, so a crash never leaves
// a lock behind.
#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#include "platform/programfolder.h"
#include "platform/singleinstance.h"

namespace {
// The account's security identifier as text ("S-1-5-21-..."): two accounts in one
// session never share a mutex.
QString userSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return QString();
    QString text;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    QByteArray buffer(int(size), Qt::Uninitialized);
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        LPWSTR sid = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
            text = QString::fromWCharArray(sid);
            LocalFree(sid);
        }
    }
    CloseHandle(token);
    return text;
}
}  // namespace

struct SingleInstance::Mutex {
    HANDLE handle = nullptr;
    ~Mutex() {
        if (handle) CloseHandle(handle);
    }
};

SingleInstance::SingleInstance(QStringList lockFolders) : lockFolders_(std::move(lockFolders)) {}

SingleInstance::~SingleInstance() = default;

QStringList SingleInstance::defaultLockFolders() {
    const QString data = userDataFolder();
    return data.isEmpty() ? QStringList() : QStringList{data};
}

bool SingleInstance::privateFolder(const QString& path) {
    const DWORD attributes =
        GetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

QString SingleInstance::lockPath() const { return lockPath_; }

bool SingleInstance::otherInstanceRunning() {
    if (mutex_) return false;
    skipped_ = false;
    lockPath_.clear();
    // One instance per user and per data folder (the user's own, for the game). The
    // folder's name is hashed, as mutex names may not hold backslashes.
    const QString sid = userSid();
    const QString folder = lockFolders_.isEmpty() ? QString() : lockFolders_.first();
    if (sid.isEmpty() || folder.isEmpty()) {
        skipped_ = true;
        qWarning(
            "stellaro: the user or the data folder is unknown; the check against a "
            "second instance is skipped");
        return false;
    }
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(folder).toLower().toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(32);
    const QString name =
        QStringLiteral("Local\\Stellaro-") + sid + QLatin1Char('-') + QString::fromLatin1(key);
    auto mutex = std::make_unique<Mutex>();
    mutex->handle = CreateMutexW(nullptr, FALSE, name.toStdWString().c_str());
    const DWORD error = GetLastError();
    if (mutex->handle && error != ERROR_ALREADY_EXISTS) {
        lockPath_ = name;
        mutex_ = std::move(mutex);
        return false;
    }
    if (mutex->handle || error == ERROR_ACCESS_DENIED) {
        // Held by a running instance (a mutex of that name made by another account
        // cannot be opened: it is someone else's, and keeps nobody out).
        if (error == ERROR_ALREADY_EXISTS) {
            lockPath_ = name;
            return true;
        }
    }
    skipped_ = true;
    qWarning("stellaro: the check against a second instance could not be made; it is skipped");
    return false;
}

void SingleInstance::release() { mutex_.reset(); }
