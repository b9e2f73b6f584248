// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a small file the program relies on without trusting what lies at its path:
// an ordinary file of bounded size, or nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace basic {

// Whether a read goes through a symbolic link at the path itself.
enum class Links { Follow, Refuse };

// The bytes of a small data file; nothing when it is not an ordinary file (a folder,
// a pipe, a device), cannot be opened or read, or is larger than maxSize (a data file
// is never that large, so a huge file is not loaded into memory). Opening never waits:
// a pipe is refused, not waited on. With Links::Refuse a link at the path counts as
// no file at all.
constexpr qint64 kMaxDataFileSize = 1024 * 1024;
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxSize = kMaxDataFileSize,
                                        Links links = Links::Follow);
// The same guarded read, but a larger file gives its first maxSize bytes instead of
// nothing: for files of which only the first lines matter.
std::optional<QByteArray> readFileStart(const QString& path, qint64 maxSize = kMaxDataFileSize,
                                        Links links = Links::Follow);

}  // namespace basic
