// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding pictures by their names: the reader the extension names and no other picture
// plugin, a picture whose extension lies still read, and nothing from what is no picture.
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#endif

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QtTest>

#include "support/fixtures.h"
#include "ui/common/pictures.h"

namespace {
// The picture plugins mapped into this process.
QStringList pluginsLoaded() {
    QStringList found;
#ifdef Q_OS_WIN
    HMODULE modules[1024];
    DWORD bytes = 0;
    if (!EnumProcessModules(GetCurrentProcess(), modules, sizeof modules, &bytes))
        return {"<no module list>"};
    for (DWORD i = 0; i < bytes / sizeof(HMODULE); ++i) {
        wchar_t path[MAX_PATH];
        const DWORD n = GetModuleFileNameW(modules[i], path, MAX_PATH);
        const QString name = QDir::fromNativeSeparators(QString::fromWCharArray(path, int(n)));
        if (name.contains("/imageformats/", Qt::CaseInsensitive))
            found << name.section('/', -1).toLower();
    }
#else
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly)) return {"<no /proc/self/maps>"};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at < 0) continue;
        const QString name = QString::fromLatin1(line.mid(line.lastIndexOf('/') + 1));
        if (!found.contains(name)) found << name;
    }
#endif
    found.removeDuplicates();
    found.sort();
    return found;
}

QByteArray shipped(const QString& name) {
    QFile file(fixtures::sourceDir() + "/Files/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
}  // namespace

class TestPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // First, while no picture has been read in this process: reading the splash (PNG,
    // Qt's own reader) loads no plugin, and the pointer (ICO) only the ICO plugin.
    void onlyTheNamedReaderIsLoaded() {
        QVERIFY2(pluginsLoaded().isEmpty(), qPrintable(pluginsLoaded().join(' ')));
        const QImage splash = decodePicture(shipped("splash.png"), "splash.png");
        QCOMPARE(splash.size(), QSize(522, 574));
        QVERIFY2(pluginsLoaded().isEmpty(), qPrintable(pluginsLoaded().join(' ')));
        QVERIFY(!decodePicture(shipped("Indica.ico"), "Indica.ico").isNull());
#ifdef Q_OS_WIN
        QCOMPARE(pluginsLoaded(), QStringList{"qico.dll"});
#else
        QCOMPARE(pluginsLoaded(), QStringList{"libqico.so"});
#endif
    }

    void picturesOfEveryKind_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QImage image(7, 5, QImage::Format_RGB32);
        image.fill(Qt::red);
        QTest::addRow("png") << encoded(image, "PNG") << "a.png" << QSize(7, 5);
        QTest::addRow("jpeg as .jpg") << encoded(image, "JPG") << "a.jpg" << QSize(7, 5);
        QTest::addRow("extension in capitals") << encoded(image, "PNG") << "A.PNG" << QSize(7, 5);
        QTest::addRow("png named .jpg") << encoded(image, "PNG") << "a.jpg" << QSize(7, 5);
        QTest::addRow("jpeg named .ico") << encoded(image, "JPG") << "a.ico" << QSize(7, 5);
        QTest::addRow("no extension") << encoded(image, "PNG") << "picture" << QSize(7, 5);
        QTest::addRow("not a picture") << QByteArray("just text") << "a.png" << QSize();
        QTest::addRow("nothing") << QByteArray() << "a.png" << QSize();
    }
    void picturesOfEveryKind() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        const QImage picture = decodePicture(bytes, name);
        QCOMPARE(picture.isNull() ? QSize() : picture.size(), size);
    }

    // The compiled-in pictures and icons come out as they did through Qt's own loading.
    void compiledInPicturesAsQtReadsThem() {
        for (const char* name : {"portrait.jpg", "logo.png", "panel.jpg"}) {
            const QImage ours = loadPicture(name).toImage();
            const QImage qts = QPixmap(QString(":/pictures/") + name).toImage();
            QVERIFY2(!ours.isNull(), name);
            QCOMPARE(ours.convertToFormat(QImage::Format_RGB32),
                     qts.convertToFormat(QImage::Format_RGB32));
        }
        const QList<QSize> sizes = applicationIcon().availableSizes();
        QVERIFY(sizes.contains(QSize(32, 32)));
        QVERIFY(sizes.contains(QSize(256, 256)));
    }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
