// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures compiled into the program, and the look shared by every window.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <initializer_list>
#include <optional>

// A compiled-in picture by file name ("portrait.jpg"); on a high-density screen its
// "@2x" rendering is used when there is one, at the same logical size.
QPixmap loadPicture(const QString& name);

// The application icon (32, 48 and 256 pixel images).
QIcon applicationIcon();

// An icon from the compiled-in pictures pattern.arg(size) ("icon_%1.png") at the sizes
// given that exist.
QIcon iconFromPictures(const QString& pattern, std::initializer_list<int> sizes);

// Decodes a picture with the reader its name's extension names, and loads no other:
// left to guess, Qt loads every picture plugin it has (SVG and GIF with their libraries
// among them) the first time it reads a picture. A picture whose extension does not
// match its contents is still read, by guessing.
QImage decodePicture(const QByteArray& bytes, const QString& name);

// Pictures read from the data folder go through the guarded read: an ordinary file of
// bounded size, or no picture at all (a pipe or a device must never stall the program).
constexpr qint64 kMaxPictureFileSize = 32 * 1024 * 1024;
QImage readPictureFile(const QString& path);

// The pointing hand over the answers: the pointer picture of the data folder with its
// fingertip as the hot spot. A picture larger than kMaxPointerSize on either side is
// scaled down to fit (the window system refuses huge pointers). Nothing when the file
// cannot be read as a picture.
constexpr int kMaxPointerSize = 256;
std::optional<QCursor> loadPointer(const QString& path);

// The same hand from the program's own pictures, for the windows whose pointer is part of
// their definition: no file beside the program changes it.
QCursor pointingHand();
