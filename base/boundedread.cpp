// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/boundedread.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

#include "base/filename.h"

namespace basic {

namespace {

enum class Oversize { Refuse, KeepStart };

#ifdef Q_OS_UNIX
std::optional<QByteArray> guardedRead(const QString& path, qint64 maxSize, Links links,
                                      Oversize oversize) {
    // Open without waiting (a pipe would wait for a writer that never comes) and decide
    // on what was opened, not on what the path named a moment before.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    if (links == Links::Refuse) flags |= O_NOFOLLOW;
    const QByteArray name = fileNameBytes(path);
    if (name.isEmpty()) return std::nullopt;
    int fd;
    do {
        fd = ::open(name.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (oversize == Oversize::Refuse && st.st_size > maxSize) return std::nullopt;

    // Read one byte more than allowed: a file that delivers it is too large, whatever
    // size it claimed when it was opened.
    const qint64 want = maxSize + 1;
    QByteArray bytes(qMin<qint64>(want, qMax<qint64>(st.st_size, 0) + 1), Qt::Uninitialized);
    qint64 got = 0;
    while (got < want) {
        if (got == bytes.size()) bytes.resize(qMin<qint64>(want, bytes.size() * 2 + 4096));
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        got += n;
    }
    bytes.truncate(got);
    if (bytes.size() > maxSize) {
        if (oversize == Oversize::Refuse) return std::nullopt;
        bytes.truncate(maxSize);
    }
    return bytes;
}
#elif defined(Q_OS_WIN)
std::optional<QByteArray> guardedRead(const QString& path, qint64 maxSize, Links links,
                                      Oversize oversize) {
    if (path.isEmpty()) return std::nullopt;
    // Decide on what was opened: with Links::Refuse a link or junction at the path is
    // opened itself, not followed, and then refused; a device (CON, NUL, COM1) or a pipe
    // is not a disk file. Others may go on reading, writing or replacing the file.
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (links == Links::Refuse) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    struct Closer {
        HANDLE file;
        ~Closer() { CloseHandle(file); }
    } closer{file};
    if (GetFileType(file) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
    if (info.dwFileAttributes &
        (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        return std::nullopt;
    const qint64 size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (oversize == Oversize::Refuse && size > maxSize) return std::nullopt;

    // One byte more than allowed tells a file that grew past the bound meanwhile.
    const qint64 want = maxSize + 1;
    QByteArray bytes(qMin<qint64>(want, size + 1), Qt::Uninitialized);
    qint64 got = 0;
    while (got < want) {
        if (got == bytes.size()) bytes.resize(qMin<qint64>(want, bytes.size() * 2 + 4096));
        DWORD n = 0;
        const DWORD chunk = DWORD(qMin<qint64>(bytes.size() - got, 1 << 30));
        if (!ReadFile(file, bytes.data() + got, chunk, &n, nullptr)) return std::nullopt;
        if (n == 0) break;
        got += n;
    }
    bytes.truncate(got);
    if (bytes.size() > maxSize) {
        if (oversize == Oversize::Refuse) return std::nullopt;
        bytes.truncate(maxSize);
    }
    return bytes;
}
#endif

}  // namespace

std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxSize, Links links) {
    return guardedRead(path, maxSize, links, Oversize::Refuse);
}

std::optional<QByteArray> readFileStart(const QString& path, qint64 maxSize, Links links) {
    return guardedRead(path, maxSize, links, Oversize::KeepStart);
}

}  // namespace basic
