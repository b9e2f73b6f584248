// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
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

namespace {
QString recordIn(const QString& folder) { return folder + QStringLiteral("/Record.dat"); }

// True when something, even a link, lies at the path.
bool entryExists(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
#else
    return GetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str()) !=
           INVALID_FILE_ATTRIBUTES;
#endif
}

bool folderWritable(const QString& path) {
#ifdef Q_OS_UNIX
    // access() also tells a read-only file system, where even root may not write.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 && QFileInfo(path).isDir();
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
}  // namespace

ProgramLayout findProgramLayout(const QString& exeDir) {
#ifdef Q_OS_WIN
    // The installer leaves its uninstaller beside the program; a portable copy has none.
    if (QFileInfo(exeDir + "/Files").isDir())
        return {exeDir, QFileInfo(exeDir + QLatin1String("/" STELLARO_UNINSTALLER)).isFile()};
#endif
    if (QFileInfo(exeDir + "/Files").isDir()) return {exeDir, false};
    const QString installed = QDir::cleanPath(exeDir + "/../share/stellaro");
    if (QFileInfo(installed + "/Files").isDir()) return {installed, true};
    return {exeDir, false};
}

ProgramLayout runningProgramLayout() {
    return findProgramLayout(QCoreApplication::applicationDirPath());
}

QString xdgDataHome(const QByteArray& xdgDataHomeVar, const QByteArray& homeVar,
                    const QString& accountHome) {
    const QString configured = QFile::decodeName(xdgDataHomeVar);
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    QString home = QFile::decodeName(homeVar);
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) home = accountHome;
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) return QString();
    return QDir::cleanPath(home + QStringLiteral("/.local/share"));
}

QString userDataFolder() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    QString accountHome;
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir)
        accountHome = QFile::decodeName(pw->pw_dir);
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

RecordPaths chooseRecordPaths(const QString& programFolder, bool installed, bool filesWritable,
                              const QString& userFolder, bool userCopyExists) {
    const QString beside = recordIn(programFolder + QStringLiteral("/Files"));
    if (!installed && filesWritable) return {beside, beside};
    if (userFolder.isEmpty()) return {beside, QString()};
    const QString own = recordIn(userFolder);
    return {userCopyExists ? own : beside, own};
}

RecordPaths recordPathsFor(const ProgramLayout& layout) {
    const bool writable =
        !layout.installed && folderWritable(layout.folder + QStringLiteral("/Files"));
    QString user;
    if (layout.installed || !writable) {
        user = userDataFolder();
        if (!user.isEmpty() && !QDir().mkpath(user)) user.clear();
    }
    return chooseRecordPaths(layout.folder, layout.installed, writable, user,
                             !user.isEmpty() && entryExists(recordIn(user)));
}
