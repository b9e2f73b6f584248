// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fixtures.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <errno.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace fixtures {

// The Files subfolder is made here because write() and copyShipped() put files in it without
// creating it. The temporary folder, and all in it, goes when the object is destroyed.
ProgramFolder::ProgramFolder() { QDir(dir.path()).mkpath("Files"); }

QString ProgramFolder::file(const QString& name) const { return dir.path() + "/Files/" + name; }

void ProgramFolder::write(const QString& name, const QByteArray& bytes) const {
    QFile f(file(name));
    // A file that cannot be opened is left as it was, without any error. Truncate makes shorter
    // bytes fully replace longer earlier contents.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

QByteArray ProgramFolder::read(const QString& name) const {
    QFile f(file(name));
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ProgramFolder::copyShipped(const QStringList& names) const {
    // QFile::copy does not overwrite an existing file, and its result is ignored, so a name
    // already present keeps its old contents.
    for (const QString& n : names) QFile::copy(sourceDir() + "/Files/" + n, file(n));
}

bool makeLink(const QString& target, const QString& link) {
#ifdef Q_OS_WIN
    const std::wstring name = QDir::toNativeSeparators(link).toStdWString();
    // The call's own result is not checked; success is judged below by whether the link now
    // carries the reparse-point attribute.
    CreateSymbolicLinkW(name.c_str(), QDir::toNativeSeparators(target).toStdWString().c_str(),
                        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
#else
    return QFile::link(target, link);
#endif
}

int runAsOtherUser(const std::function<int()>& fn) {
#ifndef Q_OS_UNIX
    Q_UNUSED(fn);
    return -1;
#else
    // The identity change happens in a forked child so the test process itself stays root.
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Groups and gid are dropped before the uid, since a process that is no longer root cannot
        // change them. 255 marks this failure, and fn's result is cut to 0..255, so 256 comes back
        // as 0 and 255 as -1.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(255);
        ::_exit(fn() & 0xFF);
    }
    int status = 0;
    // A wait interrupted by a signal is retried; any other error gives -1.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) != 255 ? WEXITSTATUS(status) : -1;
#endif
}

void openToOthers(const QString& folder) {
    // Read and search bits for group and others are added to the folder's existing permissions;
    // files inside are not changed.
    QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup);
}

QString sourceDir() {
    // A copy of the source's data elsewhere, for a run where the tree cannot be reached.
    const QString copy = qEnvironmentVariable("STELLARO_TEST_SOURCE_DIR");
    return copy.isEmpty() ? QStringLiteral(STELLARO_SOURCE_DIR) : copy;
}
QString binaryDir() { return QStringLiteral(STELLARO_BINARY_DIR); }

}  // namespace fixtures
