// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/boundedread.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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
#else
std::optional<QByteArray> guardedRead(const QString& path, qint64 maxSize, Links links,
                                      Oversize oversize) {
    const QFileInfo info(path);
    if (!info.isFile() || (links == Links::Refuse && info.isSymLink())) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError) return std::nullopt;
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
