// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A window painted from a PNG keeps the image's alpha pixel for pixel and takes no input where it
// is clear.
#include <QImageReader>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include "ui/layered/layeredwindow.h"

namespace {
// The window is 100 by 80, so the 150 by 120 rows are cut on both sides and the 40 by 30 rows
// leave a clear border.
constexpr int kWindowWidth = 100, kWindowHeight = 80;

// Alpha runs through every value, 0 included, so partial and clear pixels are both seen.
int patternAlpha(int x, int y) { return (5 * x + 9 * y) % 256; }

// Red is x and green is y (both below 256 inside the window) and blue is 128, so every opaque
// pixel can be checked as qRgba(x, y, 128, 255); for example (33, 10) has alpha (165 + 90) % 256 =
// 255.
QImage patternImage(int width, int height) {
    QImage img(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            img.setPixel(x, y, qRgba(x % 256, y % 256, 128, patternAlpha(x, y)));
    return img;
}

// Every pixel is opaque, so the whole image area must be visible and clickable.
QImage solidImage(int width, int height) {
    QImage img(width, height, QImage::Format_ARGB32);
    img.fill(qRgba(200, 10, 10, 255));
    return img;
}
}  // namespace

class TestLayeredWindow : public QObject {
    Q_OBJECT

private:
    // Every file a test or data function writes goes here, so the rows never share paths with
    // other runs.
    QTemporaryDir dir;

    // A dotsPerMeter of 0 leaves the image's own density; a failed write stops the whole run
    // rather than letting a later read fail for the wrong reason.
    QString save(const QString& name, QImage img, int dotsPerMeter = 0) {
        if (dotsPerMeter) {
            img.setDotsPerMeterX(dotsPerMeter);
            img.setDotsPerMeterY(dotsPerMeter);
        }
        const QString path = dir.filePath(name);
        if (!img.save(path, "PNG")) qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // The bytes are written as they are, and a short write counts as a failure.
    QString writeRaw(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // A plain widget of the window size; MakeTrans is expected to size its image and mask to it.
    static std::unique_ptr<QWidget> makeWindow() {
        auto w = std::make_unique<QWidget>();
        w->resize(kWindowWidth, kWindowHeight);
        return w;
    }

private Q_SLOTS:
    void imageDrawnPixelForPixel_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("imageWidth");
        QTest::addColumn<int>("imageHeight");
        QTest::addColumn<int>("dotsPerMeter");
        QTest::addRow("larger than the window, cut at right and bottom")
            << "large.png" << 150 << 120 << 0;
        QTest::addRow("smaller than the window, rest clear") << "small.png" << 40 << 30 << 0;
        // 11811 dots per metre is 300 dots per inch.
        QTest::addRow("declares 300 dpi") << "dense.png" << 40 << 30 << 11811;
        // Qt reads "@2x" in a file name as a pixel ratio of 2; the window must not care.
        QTest::addRow("high-density file name") << "splash@2x.png" << 40 << 30 << 7874;
    }
    void imageDrawnPixelForPixel() {
        QFETCH(QString, file);
        QFETCH(int, imageWidth);
        QFETCH(int, imageHeight);
        QFETCH(int, dotsPerMeter);
        const QString path = save(file, patternImage(imageWidth, imageHeight), dotsPerMeter);
        // Confirms the density really reached the file, so the row tests what it names.
        if (dotsPerMeter) QCOMPARE(QImageReader(path).read().dotsPerMeterX(), dotsPerMeter);

        auto window = makeWindow();
        LayeredWindow layered;
        layered.MakeTrans(path, window.get());

        // In a premultiplied image only the alpha is compared everywhere; colours are compared
        // only at alpha 255, where premultiplied and straight values agree.
        const QImage& out = layered.offscreenImage();
        QCOMPARE(out.size(), QSize(kWindowWidth, kWindowHeight));
        QCOMPARE(out.format(), QImage::Format_ARGB32_Premultiplied);
        const QRegion inputMask = window->mask();
        // Mismatches are counted and not compared one by one, so a failure reports all wrong
        // pixels at once.
        int wrong = 0, wrongMask = 0, wrongColour = 0;
        for (int y = 0; y < kWindowHeight; ++y) {
            for (int x = 0; x < kWindowWidth; ++x) {
                // Outside the image every pixel must be clear: the cut edge of a large image and
                // the border around a small one.
                const bool inImage = x < imageWidth && y < imageHeight;
                const int expected = inImage ? patternAlpha(x, y) : 0;
                const QRgb px = out.pixel(x, y);
                if (qAlpha(px) != expected) ++wrong;
                // The input mask must hold exactly the pixels whose alpha is above zero.
                if (inputMask.contains(QPoint(x, y)) != (expected > 0)) ++wrongMask;
                if (expected == 255 && px != qRgba(x, y, 128, 255)) ++wrongColour;
            }
        }
        QCOMPARE(wrong, 0);
        QCOMPARE(wrongMask, 0);
        QCOMPARE(wrongColour, 0);
        QVERIFY(!window->windowFlags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));

        // The window paints itself from that image.
        const QImage shown = window->grab().toImage();
        int opaqueSeen = 0;
        // Only pixels inside both the image and the window can be seen in the grab.
        for (int y = 0; y < qMin(imageHeight, kWindowHeight); ++y)
            for (int x = 0; x < qMin(imageWidth, kWindowWidth); ++x)
                if (patternAlpha(x, y) == 255) {
                    ++opaqueSeen;
                    QCOMPARE(shown.pixel(x, y), qRgba(x, y, 128, 255));
                }
        // Guards against a check that passed only because no opaque pixel was in range.
        QVERIFY(opaqueSeen > 0);
    }

    void unreadableFileGivesClearWindow_data() {
        QTest::addColumn<QString>("path");
        QTest::addRow("missing file") << dir.filePath("none.png");
        QTest::addRow("empty path") << QString();
        // A text file whose name ends in .png, so the name alone cannot make it readable.
        QTest::addRow("text file") << writeRaw("notes.png", "not a picture\r\n");
        QByteArray png;
        {
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            solidImage(60, 60).save(&buf, "PNG");
        }
        // Keeps only the first 40 bytes of a real PNG, so the file starts as a PNG but cannot be
        // decoded.
        QTest::addRow("truncated PNG") << writeRaw("cut.png", png.left(40));
    }
    void unreadableFileGivesClearWindow() {
        QFETCH(QString, path);
        auto window = makeWindow();
        LayeredWindow layered;
        layered.MakeTrans(path, window.get());

        const QImage& out = layered.offscreenImage();
        QCOMPARE(out.size(), QSize(kWindowWidth, kWindowHeight));
        int visible = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) visible += qAlpha(out.pixel(x, y)) != 0;
        QCOMPARE(visible, 0);
        // Nothing to see, nothing to click: input goes to what lies behind.
        QVERIFY(window->windowFlags().testFlag(Qt::WindowTransparentForInput));
    }

    void secondMakeTransReplacesFirst() {
        auto window = makeWindow();
        LayeredWindow layered;
        layered.MakeTrans(save("first.png", solidImage(150, 120)), window.get());
        layered.MakeTrans(save("second.png", solidImage(20, 10)), window.get());

        const QImage& out = layered.offscreenImage();
        // The second image is 20 by 10: (19, 9) is its last pixel and (20, 9) the first outside;
        // the far corner would still be opaque if the first 150 by 120 image lingered.
        QCOMPARE(qAlpha(out.pixel(19, 9)), 255);
        QCOMPARE(qAlpha(out.pixel(20, 9)), 0);
        QCOMPARE(qAlpha(out.pixel(kWindowWidth - 1, kWindowHeight - 1)), 0);
        // The mask must shrink to the second image, not keep the first image's larger area.
        QCOMPARE(window->mask(), QRegion(0, 0, 20, 10));

        // A clear picture after a visible one leaves nothing to click.
        layered.MakeTrans(dir.filePath("none.png"), window.get());
        QVERIFY(window->windowFlags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(window->mask().isEmpty());
    }

    void unloadIsHarmless() {
        // Unloading when nothing was ever loaded, even twice in a row, leaves the image null.
        LayeredWindow never;
        never.UnloadPNGForm();
        never.UnloadPNGForm();
        QVERIFY(never.offscreenImage().isNull());

        auto window = makeWindow();
        LayeredWindow layered;
        layered.MakeTrans(save("u.png", solidImage(30, 30)), window.get());
        QVERIFY(!layered.offscreenImage().isNull());
        layered.UnloadPNGForm();
        QVERIFY(layered.offscreenImage().isNull());
        layered.UnloadPNGForm();
        QVERIFY(layered.offscreenImage().isNull());
        // Painting after the release must not reach the freed image.
        window->grab();

        // The window may go first.
        auto gone = makeWindow();
        // The window is destroyed before the unload, which must still cope.
        LayeredWindow orphan;
        orphan.MakeTrans(save("o.png", solidImage(30, 30)), gone.get());
        gone.reset();
        orphan.UnloadPNGForm();
    }
};

QTEST_MAIN(TestLayeredWindow)
#include "test_layeredwindow.moc"
