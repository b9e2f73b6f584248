// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The splash shows its picture over the desktop, half-transparent pixels blended with it and
// the desktop through its clear pixels, where clicks reach the desktop: on a composited
// display, and under a window manager with no compositor, where the splash lies over a copy
// of the screen. The information window draws its credits panel.
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QtTest>

#include "gui/fonts.h"
#include "platform/compositing.h"
#include "support/fakes.h"
#include "support/named.h"
#include "ui/about/frmabout.h"
#include "ui/splash/frmavvio.h"

namespace {
const QColor kDesktop(0x20, 0xC0, 0x40);

// A full-screen "desktop" in a plain colour that notes where it was clicked. A window
// manager keeps it below the other windows, also when it is clicked.
class Desktop : public QWidget {
public:
    Desktop() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint) {
        QPalette p = palette();
        p.setColor(QPalette::Window, kDesktop);
        setPalette(p);
        setAutoFillBackground(true);
        // A row short of the whole screen: a window manager takes a frameless window that
        // covers all of it for a full-screen one, and keeps it above the others.
        setGeometry(QGuiApplication::primaryScreen()->geometry().adjusted(0, 0, 0, -1));
    }
    QList<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* e) override { presses.append(e->globalPosition().toPoint()); }
};

bool near(QRgb a, QRgb b, int tolerance) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The picture's premultiplied pixel laid over the desktop colour.
QRgb over(QRgb src, QColor back) {
    const int a = qAlpha(src);
    auto mix = [a](int s, int b) { return s + (b * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(src), back.red()), mix(qGreen(src), back.green()),
                mix(qBlue(src), back.blue()));
}

QString hex(QRgb c) { return QColor(c).name(); }
}  // namespace

class TestSplashDisplay : public QObject {
    Q_OBJECT

private:
    QString workDir;
    QString programDir;
    int shots = 0;

    QImage screenshot(const QString& name) {
        const QString path = QString("%1/%2-%3.png").arg(workDir).arg(++shots).arg(name);
        QProcess import;
        import.start("import", {"-window", "root", path});
        if (!import.waitForFinished(20000) || import.exitCode() != 0) {
            qWarning("import failed: %s", import.readAllStandardError().constData());
            return QImage();
        }
        const QString keep = qEnvironmentVariable("SPLASH_SHOT_DIR");
        if (!keep.isEmpty()) {
            const QString kept =
                keep + "/" + qEnvironmentVariable("SPLASH_SHOT_PREFIX") + name + ".png";
            QFile::remove(kept);
            QFile::copy(path, kept);
        }
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    static void xdotoolClick(QPoint at) {
        QProcess::execute("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                                      "click", "1"});
    }

    std::unique_ptr<ProgramFolders> folders;
    RecordingSoundPlayer sound;
    RecordingWebOpener web;
    FakeMessageBoxes boxes;
    std::unique_ptr<Services> services;

private Q_SLOTS:
    void initTestCase() {
        installFontSubstitutes();  // as the program does at its start
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        workDir = qEnvironmentVariable("SPLASH_WORK_DIR", QDir::tempPath());
        programDir = qEnvironmentVariable("STELLARO_PICTURE_FOLDER", fixtures::sourceDir());
        folders = std::make_unique<ProgramFolders>(ProgramLayout{programDir, false});
        services = std::make_unique<Services>(sound, web, boxes, *folders, nullptr);
        if (!QFile::exists(programDir + "/Files/splash.png"))
            QFAIL(qPrintable("no splash picture at " + programDir + "/Files/splash.png"));
    }

    void splashFloatsOverTheDesktop() {
        const QImage picture = QImage(programDir + "/Files/splash.png")
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   .copy(0, 0, 522, 574);
        QVERIFY(!picture.isNull());
        const QList<QPoint> corners = {{0, 0}, {521, 0}, {0, 573}, {521, 573}};
        for (QPoint c : corners) QCOMPARE(qAlpha(picture.pixel(c)), 0);

        Desktop desktop;
        desktop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desktop));
        frmAvvio splash(*services);
        splash.ContatoreSplash = -30000;  // long enough to look at it
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        // The display the script made: a compositor, or none.
        QCOMPARE(screenBlendsTranslucentWindows(&splash),
                 qEnvironmentVariable("SPLASH_SHOT_PREFIX") != "openbox-");
        const QPoint origin = splash.geometry().topLeft();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(origin, QPoint((screen.width() - 522) / 2, (screen.height() - 574) / 2));

        // Every 3rd pixel each way: the screen must show the picture laid over the desktop.
        int mismatches = 0, opaque = 0, clear = 0, half = 0;
        QString firstMismatch;
        QImage shot;
        for (int attempt = 0; attempt < 20; ++attempt) {
            QTest::qWait(200);
            shot = screenshot("splash");
            QVERIFY(!shot.isNull());
            mismatches = opaque = clear = half = 0;
            for (int y = 0; y < 574; y += 3) {
                for (int x = 0; x < 522; x += 3) {
                    const QRgb src = picture.pixel(x, y);
                    const QRgb expected = over(src, kDesktop);
                    const QRgb seen = shot.pixel(origin + QPoint(x, y));
                    opaque += qAlpha(src) == 255;
                    clear += qAlpha(src) == 0;
                    half += qAlpha(src) > 0 && qAlpha(src) < 255;
                    if (!near(seen, expected, 3) && mismatches++ == 0)
                        firstMismatch = QString("(%1,%2) seen %3 expected %4")
                                            .arg(x)
                                            .arg(y)
                                            .arg(hex(seen), hex(expected));
                }
            }
            if (mismatches == 0) break;
        }
        QVERIFY2(
            mismatches == 0,
            qPrintable(QString("%1 pixels differ, first %2").arg(mismatches).arg(firstMismatch)));
        QVERIFY(opaque > 1000);
        QVERIFY(clear > 100);
        QVERIFY2(half > 100, qPrintable(QString::number(half)));  // the soft shadow among them

        // A click on a clear corner reaches the desktop and leaves the splash open.
        const QPoint corner = origin + QPoint(2, 2);
        xdotoolClick(corner);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.presses.contains(corner), 3000);
        QVERIFY(!splash.SplashChiuso());
        QVERIFY(splash.isVisible());

        // A click on the picture closes it at once.
        QPoint inside;
        for (int y = 287; y < 574 && inside.isNull(); ++y)
            if (qAlpha(picture.pixel(261, y)) == 255) inside = QPoint(261, y);
        QVERIFY(!inside.isNull());
        const int pressesBefore = desktop.presses.size();
        xdotoolClick(origin + inside);
        QTRY_VERIFY_WITH_TIMEOUT(splash.SplashChiuso(), 3000);
        QVERIFY(!splash.isVisible());
        QCOMPARE(desktop.presses.size(), pressesBefore);
        QTest::qWait(300);
        const QImage after = screenshot("splash-closed");
        QVERIFY2(near(after.pixel(origin + inside), kDesktop.rgb(), 3),
                 qPrintable(hex(after.pixel(origin + inside))));
    }

    void aboutWindowMidScroll() {
        Desktop desktop;
        desktop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desktop));
        QWidget mainWindow;
        mainWindow.resize(300, 200);
        mainWindow.show();
        QPointer<frmAbout> about = frmAbout::open(&mainWindow, *services);
        QVERIFY(QTest::qWaitForWindowExposed(about.data()));
        const QPoint origin = about->mapToGlobal(QPoint(0, 0));
        auto ruleIsWhole = [&](const QImage& shot) {
            for (int x = 0; x < about->width(); ++x)
                for (int y : {76, 77})
                    if (!near(shot.pixel(origin + QPoint(x, y)), qRgb(0x02, 0x5C, 0xCA), 2))
                        return false;
            return true;
        };

        // Mid-scroll the description crosses the top of the panel, which clips it below the rule.
        for (int i = 0; i < 250; ++i) about->Timer1_Timer();
        QTest::qWait(300);
        QImage shot = screenshot("about-scroll");
        QVERIFY(!shot.isNull());
        QVERIFY(
            fixtures::named<CaptionLabel>(about, "lblDescription")->mapTo(about, QPoint(0, 0)).y() <
            fixtures::named<PictureBox>(about, "Picture1")->y());
        QVERIFY(ruleIsWhole(shot));
        QVERIFY(near(shot.pixel(origin + QPoint(420, 200)), qRgb(255, 255, 255), 2));

        // In the pause the home page line stands at the foot of the panel.
        for (int i = 250; i < 450; ++i) about->Timer1_Timer();
        QTest::qWait(300);
        shot = screenshot("about");
        QVERIFY(ruleIsWhole(shot));
        // The home page address in red shows at the foot of the panel.
        const QRect link(
            fixtures::named<CaptionLabel>(about, "lblHomePage")->mapTo(about, QPoint(0, 0)),
            fixtures::named<CaptionLabel>(about, "lblHomePage")->size());
        int red = 0;
        for (int y = link.top(); y <= link.bottom(); ++y)
            for (int x = link.left(); x <= link.right(); ++x) {
                const QRgb c = shot.pixel(origin + QPoint(x, y));
                red += qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
            }
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
        about->close();
        QVERIFY(mainWindow.isVisible());
    }
};

QTEST_MAIN(TestSplashDisplay)
#include "test_splash_display.moc"
