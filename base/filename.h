// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// File names as the system spells them. On Unix a name is a string of bytes that need
// not be UTF-8 (a folder named on an old stick in Latin-1); Qt 6 reads every such name
// as UTF-8 and turns a stray byte into U+FFFD, which names another file. These two
// functions carry the bytes through a QString unchanged: valid UTF-8 is decoded as
// usual and each byte that is not is kept as the lone surrogate U+DC80..U+DCFF, which
// no valid name decodes to. Names made this way are opened with the system's calls on
// the bytes fileNameBytes gives back, never with QFile or QFileInfo.
#pragma once

#include <QByteArray>
#include <QString>

namespace basic {

QString fileNameFromBytes(const QByteArray& bytes);
// The bytes of a name from fileNameFromBytes, exactly; a character no name can hold
// (a lone surrogate outside U+DC80..U+DCFF) becomes "?".
QByteArray fileNameBytes(const QString& name);

// The file or folder `name` inside `folder`: the one place the program joins a path.
QString pathIn(const QString& folder, const QString& name);

}  // namespace basic
