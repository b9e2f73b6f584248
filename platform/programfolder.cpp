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
#endif

namespace {
QString recordIn(const QString& folder) { return folder + QStringLiteral("/Record.dat"); }

bool folderWritable(const QString& path) {
#ifdef Q_OS_UNIX
    // access() also tells a read-only file system, where even root may not write.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 && QFileInfo(path).isDir();
#else
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
#endif
}

// Whether a record at the path may be replaced: none is there yet, or this user may
// write the one that is. Another user's record is not ours to replace, even where the
// folder would let us.
bool recordWritable(const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) &&
           ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) == 0;
#else
    const QFileInfo info(path);
    return !info.isFile() || info.isWritable();
#endif
}
}  // namespace

ProgramLayout findProgramLayout(const QString& exeDir) {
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
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#endif
}

RecordPaths chooseRecordPaths(const QString& programFolder, bool installed, bool besideWritable,
                              const QString& userFolder, bool userFolderExists) {
    const QString beside = recordIn(programFolder + QStringLiteral("/Files"));
    const QString own = userFolder.isEmpty() ? QString() : recordIn(userFolder);
    RecordPaths paths;
    paths.read << beside;
    if (!own.isEmpty()) paths.read << own;
    if (!installed && besideWritable) paths.write << beside;
    if (!own.isEmpty() && userFolderExists) paths.write << own;
    return paths;
}

RecordPaths recordPathsFor(const ProgramLayout& layout, const QString& userFolder) {
    const QString files = layout.folder + QStringLiteral("/Files");
    const bool writable =
        !layout.installed && folderWritable(files) && recordWritable(recordIn(files));
    const bool userFolderExists = !userFolder.isEmpty() && QDir().mkpath(userFolder);
    return chooseRecordPaths(layout.folder, layout.installed, writable, userFolder,
                             userFolderExists);
}
