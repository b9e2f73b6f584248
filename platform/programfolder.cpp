// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

#include <QRandomGenerator>
#endif

#include "base/filename.h"

// On Unix the folders are named by the system's bytes (see base/filename.h) and looked
// at and made with the system's calls: Qt's own would name another folder when a name
// is not UTF-8.
namespace {
QString recordIn(const QString& folder) {
    return basic::pathIn(folder, QStringLiteral("Record.dat"));
}
// The data folder a program folder holds.
QString filesIn(const QString& folder) { return basic::pathIn(folder, QStringLiteral("Files")); }

bool isFolder(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::stat(basic::fileNameBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
#else
    return QFileInfo(path).isDir();
#endif
}

// Makes the folder and those above it that are missing; true when it is there.
bool makeFolders(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = basic::fileNameBytes(path);
    for (qsizetype slash = name.indexOf('/', 1); slash != -1; slash = name.indexOf('/', slash + 1))
        ::mkdir(name.left(slash).constData(), 0777);
    ::mkdir(name.constData(), 0777);
    return isFolder(path);
#else
    return QDir().mkpath(path);
#endif
}

bool folderWritable(const QString& path) {
#ifdef Q_OS_UNIX
    // access() also tells a read-only file system, where even root may not write.
    return ::access(basic::fileNameBytes(path).constData(), W_OK) == 0 && isFolder(path);
#else
    // Neither the read-only attribute nor Qt's view of a folder tells a write-protected
    // medium or a folder whose rights forbid it: a file made and removed there does.
    if (!QFileInfo(path).isDir()) return false;
    const QString probe =
        QDir::toNativeSeparators(path + QStringLiteral("/.stellaro-probe-") +
                                 QString::number(QRandomGenerator::global()->generate(), 36));
    const HANDLE file =
        CreateFileW(probe.toStdWString().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
#endif
}

// Whether a record at the path may be replaced: none is there yet, or this user may
// write the one that is. Another user's record is not ours to replace, even where the
// folder would let us.
bool recordWritable(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = basic::fileNameBytes(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) &&
           ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0;
#else
    // Neither may a record that is read-only, or hidden or system (which the game does
    // not read), be replaced; whether this user may write it, its rights tell.
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return true;
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
        return false;
    const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
#endif
}
}  // namespace

ProgramLayout findProgramLayout(const QString& exeDir) {
#ifdef Q_OS_WIN
    // The installer leaves its uninstaller beside the program; a portable copy has none.
    if (isFolder(filesIn(exeDir)))
        return {exeDir,
                QFileInfo(basic::pathIn(exeDir, QStringLiteral(STELLARO_UNINSTALLER))).isFile()};
#endif
    if (isFolder(filesIn(exeDir))) return {exeDir, false};
    const QString installed =
        QDir::cleanPath(basic::pathIn(exeDir, QStringLiteral("../share/stellaro")));
    if (isFolder(filesIn(installed))) return {installed, true};
    return {exeDir, false};
}

QString executableFolder() {
#ifdef Q_OS_LINUX
    // The path as the system spells it; Qt's applicationDirPath() is empty for a folder
    // whose name is not UTF-8.
    QByteArray path(4096, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", path.data(), size_t(path.size()));
        if (n < 0) break;
        if (n < path.size()) {
            path.truncate(n);
            const qsizetype slash = path.lastIndexOf('/');
            if (slash < 0) break;
            return basic::fileNameFromBytes(slash == 0 ? QByteArray("/") : path.left(slash));
        }
        path.resize(path.size() * 2);
    }
#endif
    return QCoreApplication::applicationDirPath();
}

ProgramLayout runningProgramLayout() { return findProgramLayout(executableFolder()); }

QString xdgDataHome(const QByteArray& xdgDataHomeVar, const QByteArray& homeVar,
                    const QString& accountHome) {
    const QString configured = basic::fileNameFromBytes(xdgDataHomeVar);
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    QString home = basic::fileNameFromBytes(homeVar);
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) home = accountHome;
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) return QString();
    return QDir::cleanPath(home + QStringLiteral("/.local/share"));
}

QString userDataFolder() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    QString accountHome;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        accountHome = basic::fileNameFromBytes(pw->pw_dir);
    const QString base = xdgDataHome(qgetenv("XDG_DATA_HOME"), qgetenv("HOME"), accountHome);
    return base.isEmpty() ? QString() : base + QStringLiteral("/stellaro");
#elif defined(Q_OS_WIN)
    // The user's roaming application data (%APPDATA%), as the system knows it.
    PWSTR known = nullptr;
    QString base;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known)))
        base = QDir::fromNativeSeparators(QString::fromWCharArray(known));
    CoTaskMemFree(known);
    return base.isEmpty() || !QDir::isAbsolutePath(base) ? QString()
                                                         : base + QStringLiteral("/Stellaro");
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#endif
}

RecordPaths chooseRecordPaths(const QString& programFolder, bool installed, bool besideWritable,
                              const QString& userFolder, bool userFolderExists) {
    const QString beside = recordIn(filesIn(programFolder));
    const QString own = userFolder.isEmpty() ? QString() : recordIn(userFolder);
    RecordPaths paths;
    paths.read << beside;
    if (!own.isEmpty()) paths.read << own;
    if (!installed && besideWritable) paths.write << beside;
    if (!own.isEmpty() && userFolderExists) paths.write << own;
    return paths;
}

RecordPaths recordPathsFor(const ProgramLayout& layout, const QString& userFolder) {
    const QString files = filesIn(layout.folder);
    const bool writable =
        !layout.installed && folderWritable(files) && recordWritable(recordIn(files));
    const bool userFolderExists = !userFolder.isEmpty() && makeFolders(userFolder);
    return chooseRecordPaths(layout.folder, layout.installed, writable, userFolder,
                             userFolderExists);
}
