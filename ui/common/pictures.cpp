#include "ui/common/pictures.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>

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
