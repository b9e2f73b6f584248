// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz/recordfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <ctime>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include <QDir>
#include <QRandomGenerator>
#include <algorithm>
#endif

#include "base/boundedread.h"
#include "base/filename.h"
#include "quiz/basictext.h"

namespace {
qint64 writtenAt(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::lstat(basic::fileNameBytes(path).constData(), &st) != 0) return 0;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#else
    return QFileInfo(path).lastModified().toMSecsSinceEpoch() * 1000000;
#endif
}
}  // namespace

RecordContents readRecordFile(const QString& path) {
#ifdef Q_OS_WIN
    // The lookup that decides whether there is a record file finds ordinary files
    // only: one marked hidden or system counts as missing.
    if (hiddenOrSystemFile(path)) return RecordContents();
#endif
    // A missing file, a folder, a pipe or a link gives nothing: whoever may put files
    // beside the program must not make it read another file in the record's place.
    // Only the first lines matter, so a huge file gives its start, not nothing: a
    // record must never be lost because of what follows it.
    const std::optional<QByteArray> bytes =
        basic::readFileStart(path, basic::kMaxDataFileSize, basic::Links::Refuse);
    if (!bytes) return RecordContents();
    RecordContents record = parseRecordFile(*bytes);
    record.writtenAt = writtenAt(path);
    return record;
}

RecordContents readRecordFiles(const QStringList& paths) {
    std::optional<RecordContents> best;
    std::optional<qint16> set;
    qint64 setWrittenAt = 0;
    for (const QString& path : paths) {
        const RecordContents read = readRecordFile(path);
        if (!read.caption) continue;  // nothing there
        if (!best || basic::leadingNumber(read.tag.value_or(QString())) >
                         basic::leadingNumber(best->tag.value_or(QString())))
            best = read;
        if (read.set && (!set || read.writtenAt > setWrittenAt)) {
            set = read.set;
            setWrittenAt = read.writtenAt;
        }
    }
    if (!best) return RecordContents();
    best->set = set;
    return *best;
}

RecordContents parseRecordFile(const QByteArray& bytes) {
    RecordContents record;
    basic::TextReader in(bytes);
    record.caption = in.readLine();
    record.tag = in.readField();
    record.set = in.readNumber();
    if (record.tag) {
        record.scoreText = *record.tag;
    } else if (record.caption) {
        record.scoreText = *record.caption;
    }
    return record;
}

#ifdef Q_OS_UNIX
namespace {

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Gives the new file the permissions the record had. A file system that keeps no
// permissions (FAT, which most sticks carry) refuses the change: the record is kept
// all the same.
bool copyPermissions(int fd, mode_t mode) {
    if (::fchmod(fd, mode) == 0) return true;
    return errno == ENOSYS || errno == EPERM || errno == EOPNOTSUPP;
}

// The new lines are written to a file of this name beside the record, the X's made unique.
constexpr char kTemporaryName[] = ".Record.dat.XXXXXX";
constexpr int kTemporaryPrefix = sizeof kTemporaryName - 1 - 6;
// A save takes a moment: a temporary file no save has touched for a minute was left by
// one that was killed part way.
constexpr time_t kStaleAfterSeconds = 60;

bool isTemporaryName(const char* name) {
    if (std::strncmp(name, kTemporaryName, kTemporaryPrefix) != 0) return false;
    // mkstemp's letters and digits, in ASCII whatever the locale.
    const char* unique = name + kTemporaryPrefix;
    for (int i = 0; i < 6; ++i) {
        const char c = unique[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return unique[6] == '\0';
}

// Removes the temporary files that killed saves left in the folder: files of that name
// alone, ordinary files of this user's, never a link (the link itself would go, not
// what it names, but it is not ours) or anything else.
void removeStaleTemporaryFiles(int folderFd) {
    const int listFd = ::dup(folderFd);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name)) continue;
        struct stat st {};
        if (::fstatat(folderFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (now - st.st_mtime < kStaleAfterSeconds) continue;
        ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

}  // namespace

bool writeRecordFile(const QString& path, const QString& caption, const QString& tag, qint16 set) {
    if (path.isEmpty()) return false;
    const QByteArray name = basic::fileNameBytes(path);
    // What lies at the path now, not what it points to: a link there is replaced by
    // the new file, never written through.
    struct stat old {};
    mode_t mode = 0666 & ~currentUmask();
    if (::lstat(name.constData(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return false;
        if (S_ISREG(old.st_mode)) {
            // A record file with no write permission at all is read-only for everyone
            // here, root too; one this user may not write is someone else's record.
            if (!(old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) ||
                ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
                return false;
            mode = old.st_mode & 0777;
        }
    }

    // The new lines go into a file of our own beside it, created here and now (never an
    // existing one), and are renamed over the old name only once they are all on disk:
    // a crash or a full disk leaves the old file or the new one, whole.
    const int slash = name.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : name.left(qMax(slash, 1));
    QByteArray temp = folder + '/' + kTemporaryName;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const QByteArray bytes = recordFileBytes(caption, tag, set);
    bool ok = copyPermissions(fd, mode) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.constData(), name.constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    // The rename itself is on disk once the folder is.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        removeStaleTemporaryFiles(dirFd);
        ::close(dirFd);
    }
    return true;
}
#elif defined(Q_OS_WIN)
namespace {
std::wstring nativeName(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

bool writeAll(HANDLE file, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        DWORD n = 0;
        if (!WriteFile(file, bytes.constData() + done, DWORD(bytes.size() - done), &n, nullptr) ||
            n == 0)
            return false;
        done += n;
    }
    return true;
}

bool ownedByThisUser(const std::wstring& path) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    bool same = false;
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        QByteArray user(int(size), Qt::Uninitialized);
        if (size && GetTokenInformation(token, TokenUser, user.data(), size, &size))
            same = EqualSid(owner, reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid);
        CloseHandle(token);
    }
    LocalFree(descriptor);
    return same;
}

// The temporary files of saves killed part way (".Record.dat." and six letters or
// digits), this user's, ordinary files and not links, untouched for a minute, so that
// a save running elsewhere is left alone.
void removeStaleTemporaryFiles(const QString& folder) {
    const QString pattern = QDir::toNativeSeparators(folder + QStringLiteral("/.Record.dat.*"));
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(pattern.toStdWString().c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    constexpr quint64 kMinute = 60ull * 10000000;  // in 100 ns
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        const QString unique = name.mid(int(qstrlen(".Record.dat.")));
        const bool ours = name.startsWith(QLatin1String(".Record.dat.")) && unique.size() == 6 &&
                          std::all_of(unique.begin(), unique.end(), [](QChar c) {
                              return c.unicode() < 128 && c.isLetterOrNumber();
                          });
        if (!ours ||
            (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
            continue;
        if (ticks(now) - ticks(found.ftLastWriteTime) < kMinute) continue;
        const std::wstring path = QDir::toNativeSeparators(folder + '/' + name).toStdWString();
        if (ownedByThisUser(path)) DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
}  // namespace

bool hiddenOrSystemFile(const QString& path) {
    const DWORD attributes = GetFileAttributesW(nativeName(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

bool writeRecordFile(const QString& path, const QString& caption, const QString& tag, qint16 set) {
    if (path.isEmpty()) return false;
    const std::wstring name = nativeName(path);
    // What lies at the path now, not what it points to: a link or junction there is
    // replaced by the new file, never written through.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return false;
        if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            // A read-only file stays as it is; so does a hidden or system one, which
            // the game does not read and so must not replace with a record it never saw.
            if (attributes &
                (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
                return false;
            // Nor is a file this user may not write replaced (another user's record).
            HANDLE probe = CreateFileW(
                name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
            if (probe == INVALID_HANDLE_VALUE) return false;
            CloseHandle(probe);
        }
    }

    // The new lines go into a file of our own beside it, made here and now (never an
    // existing one), and replace the old name only once they are all on disk: a crash
    // or a full disk leaves the old file or the new one, whole.
    const QString folder = QFileInfo(path).absolutePath();
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
        const QString suffix =
            QString::number(
                QRandomGenerator::global()->bounded(quint32(36) * 36 * 36 * 36 * 36 * 36), 36)
                .rightJustified(6, u'0');
        temp = nativeName(folder + QStringLiteral("/.Record.dat.") + suffix);
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (file == INVALID_HANDLE_VALUE) return false;
    const QByteArray bytes = recordFileBytes(caption, tag, set);
    bool ok = writeAll(file, bytes) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    ok = ok && MoveFileExW(temp.c_str(), name.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        DeleteFileW(temp.c_str());
        return false;
    }
    removeStaleTemporaryFiles(folder);
    return true;
}
#endif

bool keepRecord(const QStringList& places, const QString& caption, const QString& tag, qint16 set) {
    for (const QString& place : places)
        if (writeRecordFile(place, caption, tag, set)) return true;
    return false;
}

QByteArray recordFileBytes(const QString& caption, const QString& tag, qint16 set) {
    return basic::textLine(caption) + basic::textLine(tag) + basic::numberLine(set);
}
