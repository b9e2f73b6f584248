// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/pictures.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

#include "base/boundedread.h"

// A name with an extension first gets a reader limited to that format, so a "photo.png" is read as
// PNG only. A name without an extension, or a picture that reader cannot read, goes to the
// guessing fallback at the end.
QImage decodePicture(const QByteArray& bytes, const QString& name) {
    const QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
    if (!format.isEmpty()) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        // With detection off, a failed read of the named format returns a null image; the reader
        // does not move on to other formats.
        reader.setAutoDetectImageFormat(false);
        QImage picture = reader.read();
        if (!picture.isNull()) return picture;
    }
    return QImage::fromData(bytes);
}

namespace {
// A compiled-in picture: the resource is always there, whole and small.
QPixmap compiledInPicture(const QString& path) {
    QFile file(path);
    // A resource that cannot be opened gives a null pixmap, and so does one that cannot be
    // decoded.
    if (!file.open(QIODevice::ReadOnly)) return QPixmap();
    return QPixmap::fromImage(decodePicture(file.readAll(), path));
}
}  // namespace

QPixmap loadPicture(const QString& name) {
    const QString path = ":/pictures/" + name;
    // Without a QGuiApplication the ratio counts as 1, so only the plain picture is used.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    if (ratio > 1.0) {
        const int dot = path.lastIndexOf('.');
        const QString hiDpi = path.left(dot) + "@2x" + path.mid(dot);
        if (QFile::exists(hiDpi)) {
            QPixmap p = compiledInPicture(hiDpi);
            // A ratio of 2 halves the logical size, so the @2x pixmap takes the same room as the
            // plain one.
            p.setDevicePixelRatio(2.0);
            return p;
        }
    }
    return compiledInPicture(path);
}

QIcon iconFromPictures(const QString& pattern, std::initializer_list<int> sizes) {
    QIcon icon;
    for (int size : sizes) {
        // For example size 48 gives ":/pictures/icon_48.png"; sizes with no such resource are
        // skipped.
        const QString path = ":/pictures/" + pattern.arg(size);
        if (QFile::exists(path)) icon.addPixmap(compiledInPicture(path));
    }
    return icon;
}

QIcon applicationIcon() {
    // One icon for every window, so its pictures are decoded once.
    static const QIcon icon = iconFromPictures("icon_%1.png", {16, 22, 32, 48, 64, 128, 256});
    return icon;
}

QImage readPictureFile(const QString& path) {
    // When the bounded read returns nothing, the result is a null image, as for undecodable bytes.
    const std::optional<QByteArray> bytes = basic::readSmallFile(path, kMaxPictureFileSize);
    return bytes ? decodePicture(*bytes, path) : QImage();
}

namespace {
// Where the fingertip of the pointing hand lies in its picture.
constexpr int kHotX = 10, kHotY = 1;
}  // namespace

QCursor pointingHand() { return QCursor(compiledInPicture(":/pictures/indica.png"), kHotX, kHotY); }

std::optional<QCursor> loadPointer(const QString& path) {
    QImage picture = readPictureFile(path);
    if (picture.isNull()) return std::nullopt;
    int hotX = kHotX, hotY = kHotY;
    // For example, a 512 by 512 picture becomes 256 by 256. Its hot spot becomes 10*256/512 = 5
    // and 1*256/512 = 0 (integer division).
    if (picture.width() > kMaxPointerSize || picture.height() > kMaxPointerSize) {
        const QSize original = picture.size();
        picture = picture.scaled(kMaxPointerSize, kMaxPointerSize, Qt::KeepAspectRatio,
                                 Qt::SmoothTransformation);
        // The hot spot stays on the same point of the picture.
        hotX = kHotX * picture.width() / original.width();
        hotY = kHotY * picture.height() / original.height();
    }
    return QCursor(QPixmap::fromImage(picture), hotX, hotY);
}
