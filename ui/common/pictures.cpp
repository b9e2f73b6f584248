// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/pictures.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>

#include "base/boundedread.h"

QPixmap loadPicture(const QString& name) {
    const QString path = ":/pictures/" + name;
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    if (ratio > 1.0) {
        const int dot = path.lastIndexOf('.');
        const QString hiDpi = path.left(dot) + "@2x" + path.mid(dot);
        if (QFile::exists(hiDpi)) {
            QPixmap p(hiDpi);
            p.setDevicePixelRatio(2.0);
            return p;
        }
    }
    return QPixmap(path);
}

QIcon applicationIcon() {
    // One icon for every window, so its pictures are decoded once.
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 22, 32, 48, 64, 128, 256}) {
            const QString path = QString(":/pictures/icon_%1.png").arg(size);
            if (QFile::exists(path)) i.addFile(path, QSize(size, size));
        }
        return i;
    }();
    return icon;
}

void installFontSubstitutes() {
    QFont::insertSubstitution("Comic Sans MS", "Comic Neue");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Arial Black", "Lato Black");
    QFont::insertSubstitution("Verdana", "DejaVu Sans");
}

QImage readPictureFile(const QString& path) {
    const std::optional<QByteArray> bytes = basic::readSmallFile(path, kMaxPictureFileSize);
    return bytes ? QImage::fromData(*bytes) : QImage();
}

std::optional<QCursor> loadPointer(const QString& path) {
    // Where the fingertip of the pointing hand lies in its picture.
    constexpr int kHotX = 10, kHotY = 1;
    QImage picture = readPictureFile(path);
    if (picture.isNull()) return std::nullopt;
    int hotX = kHotX, hotY = kHotY;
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
