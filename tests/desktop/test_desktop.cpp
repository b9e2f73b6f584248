// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Under a window manager that puts frames round the windows: the main window's outer size,
// frame and title bar included, at start and as its minimum; the record dialog's client
// area at its place; the main window back in its place after the information window;
// which windows ask for a taskbar entry or to stay on top.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "gui/fonts.h"
#include "support/fakes.h"
#include "support/form1play.h"
#include "support/quizfixtures.h"
#include "ui/about/frmabout.h"
#include "ui/main/form1.h"
#include "ui/record/dialog.h"
#include "ui/splash/frmavvio.h"

namespace {
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000)) return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The atoms of the window's _NET_WM_STATE, as names.
QStringList netWmState(const QWidget* w) {
    const QString out = run("xprop", {"-id", QString::number(w->winId()), "_NET_WM_STATE"});
    QStringList names;
    for (const auto& m : QRegularExpression("_NET_WM_STATE_\\w+").globalMatch(out))
        names << m.captured(0);
    return names;
}

// The outer size on the X server: the client window and the frame the window manager
// says it put round it.
QSize outerOnScreen(const QWidget* w) {
    const QString id = QString::number(w->winId());
    const QString info = run("xwininfo", {"-id", id});
    const auto cw = QRegularExpression("Width:\\s+(\\d+)").match(info);
    const auto ch = QRegularExpression("Height:\\s+(\\d+)").match(info);
    const auto ext = QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)")
                         .match(run("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
    if (!cw.hasMatch() || !ch.hasMatch() || !ext.hasMatch()) return QSize();
    return QSize(cw.captured(1).toInt() + ext.captured(1).toInt() + ext.captured(2).toInt(),
                 ch.captured(1).toInt() + ext.captured(3).toInt() + ext.captured(4).toInt());
}

// Where the X server has the window's client area, in root coordinates.
QPoint clientOnScreen(const QWidget* w) {
    const QString info = run("xwininfo", {"-id", QString::number(w->winId())});
    const auto x = QRegularExpression("Absolute upper-left X:\\s+(-?\\d+)").match(info);
    const auto y = QRegularExpression("Absolute upper-left Y:\\s+(-?\\d+)").match(info);
    if (!x.hasMatch() || !y.hasMatch()) return QPoint(-1, -1);
    return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
}

// The frame the window manager says it put round the window (left, top, right, bottom).
QMargins frameOnScreen(const QWidget* w) {
    const auto ext =
        QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)")
            .match(run("xprop", {"-id", QString::number(w->winId()), "_NET_FRAME_EXTENTS"}));
    if (!ext.hasMatch()) return QMargins(-1, -1, -1, -1);
    return QMargins(ext.captured(1).toInt(), ext.captured(3).toInt(), ext.captured(2).toInt(),
                    ext.captured(4).toInt());
}

// The window with its frame, where the X server has them.
QRect outerRectOnScreen(const QWidget* w) {
    const QMargins frame = frameOnScreen(w);
    return QRect(clientOnScreen(w), w->size()).marginsAdded(frame);
}

// Waits until the window manager has framed the window and Qt knows the frame.
bool framed(const QWidget* w) {
    return QTest::qWaitFor([w] { return w->frameGeometry() != w->geometry(); }, 5000);
}

// A panel along the top of the screen that keeps windows out of its strip: the window
// manager takes it out of the work area.
struct Panel : QWidget {
    explicit Panel(int height) : QWidget(nullptr, Qt::FramelessWindowHint) {
        setGeometry(0, 0, QGuiApplication::primaryScreen()->geometry().width(), height);
        const QString strut = QString("0, 0, %1, 0").arg(height);
        run("xprop", {"-id", QString::number(winId()), "-f", "_NET_WM_STRUT", "32c", "-set",
                      "_NET_WM_STRUT", strut});
        show();
    }
};

struct MainWindow : TestServices {
    std::unique_ptr<Form1> form;
    Form1Controls c;  // its controls, found by their names
    MainWindow() {
        folder.write("D1.dat", fixtures::questionSet("uno"));
        form = std::make_unique<Form1>(services());
        c = fixtures::controlsOf(*form);
        form->Form_Load();
    }
};
}  // namespace

// Shows the splash on screen long enough to look at it (its counter far from the end).
static bool showSplashToLookAt(frmAvvio& splash) {
    splash.ContatoreSplash = -30000;
    splash.show();
    if (!QTest::qWaitForWindowExposed(&splash)) return false;
    QTest::qWait(100);
    return true;
}

class TestDesktop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        installFontSubstitutes();
    }

    // At start the whole window, frame and title bar included, is 15500 x 11150 twips
    // (the design client area with the frame is smaller), not the minimum plus a frame.
    void mainWindowOpensAtTheMinimumOuterSize() {
        MainWindow m;
        Form1& f = *m.form;
        const Form1Controls& c = m.c;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(framed(&f));
        const QSize outer(1034, 744);  // 15500 / 15 and 11150 / 15, rounded up
        QTRY_COMPARE(f.frameGeometry().size(), outer);
        QTRY_COMPARE(outerOnScreen(&f), outer);
        QCOMPARE(f.outerWidth(), 15500.f);
        QCOMPARE(f.outerHeight(), 11150.f);
        // The quiz column is centred in the outer width.
        QCOMPARE(c.Image2->Left(), (15500.f - 8145 + 4770) / 2);
    }

    // Made smaller through the window manager, the window comes back to the same outer
    // size; made larger, it keeps the size it was given.
    void mainWindowMinimumCountsTheFrame() {
        MainWindow m;
        Form1& f = *m.form;
        const Form1Controls& c = m.c;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(framed(&f));
        const QSize frame = f.frameGeometry().size() - f.size();
        const QString id = QString::number(f.winId());
        run("xdotool", {"windowsize", id, "600", "400"});
        QTRY_COMPARE(f.frameGeometry().size(), QSize(1034, 744));
        QTRY_COMPARE(outerOnScreen(&f), QSize(1034, 744));
        run("xdotool", {"windowsize", id, "1100", "800"});
        QTRY_COMPARE(f.size(), QSize(1100, 800));
        QTest::qWait(200);
        QCOMPARE(outerOnScreen(&f), QSize(1100, 800) + frame);
        QCOMPARE(c.Image2->Left(), (f.outerWidth() - 8145 + 4770) / 2);
    }

    // The information window hides the main window; it comes back where the window
    // manager had put it, not placed anew.
    void mainWindowBackInItsPlace() {
        MainWindow m;
        Form1& f = *m.form;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(framed(&f));
        QTest::qWait(100);
        const QPoint before = clientOnScreen(&f);
        QVERIFY(before != QPoint(-1, -1));
        QPointer<frmAbout> about = frmAbout::open(&f, m.services());
        QVERIFY(QTest::qWaitForWindowExposed(about.data()));
        QTRY_VERIFY(!f.isVisible());
        about->close();
        QTRY_VERIFY(f.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::qWait(100);
        QTRY_COMPARE(clientOnScreen(&f), before);
        QCOMPARE(f.frameGeometry().size(), QSize(1034, 744));
    }

    // The splash and the information window lie in the middle of the whole screen, the
    // information window's frame and title bar counted, even where a panel takes a strip
    // of the screen.
    void centredOnTheWholeScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        Panel panel(200);
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QTRY_COMPARE(QGuiApplication::primaryScreen()->availableGeometry().top(), 200);

        MainWindow m;
        m.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.form.get()));
        QPointer<frmAbout> about = frmAbout::open(m.form.get(), m.services());
        QVERIFY(QTest::qWaitForWindowExposed(about.data()));
        QVERIFY(framed(about));
        QTest::qWait(200);
        const QMargins frame = frameOnScreen(about);
        QVERIFY2(frame.top() > 10, qPrintable(QString::number(frame.top())));
        const QRect outer = outerRectOnScreen(about);
        const QPoint offCentre = outer.center() - screen.center();
        QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
                 qPrintable(QString("outer %1,%2 %3x%4, %5,%6 off the centre")
                                .arg(outer.x())
                                .arg(outer.y())
                                .arg(outer.width())
                                .arg(outer.height())
                                .arg(offCentre.x())
                                .arg(offCentre.y())));
        about->close();

        TestServices env;
        frmAvvio splash(env.services());
        QVERIFY(showSplashToLookAt(splash));
        const QPoint splashOffCentre =
            QRect(clientOnScreen(&splash), splash.size()).center() - screen.center();
        QVERIFY2(
            qAbs(splashOffCentre.x()) <= 1 && qAbs(splashOffCentre.y()) <= 1,
            qPrintable(
                QString("%1,%2 off the centre").arg(splashOffCentre.x()).arg(splashOffCentre.y())));
    }

    // The splash does not ask to stay above other windows.
    void splashNotOnTop() {
        TestServices env;
        frmAvvio splash(env.services());
        QVERIFY(showSplashToLookAt(splash));
        const QStringList state = netWmState(&splash);
        QVERIFY2(
            !state.contains("_NET_WM_STATE_ABOVE") && !state.contains("_NET_WM_STATE_STAYS_ON_TOP"),
            qPrintable(state.join(' ')));
    }

    // Once shown, the splash is on screen with its picture before anything else happens:
    // the main window loads while it shows. Nothing here lets Qt handle events after
    // showAtOnce(): xwininfo and the screen grab ask the X server directly.
    void splashOnScreenOnceShown() {
        TestServices env;
        env.folder.copyShipped({"splash.png"});
        frmAvvio splash(env.services());
        splash.ContatoreSplash = -30000;
        const QImage picture(env.folder.file("splash.png"));
        QVERIFY(!picture.isNull());
        splash.showAtOnce();
        const QString info = run("xwininfo", {"-id", QString::number(splash.winId())});
        QVERIFY2(info.contains("Map State: IsViewable"), qPrintable(info));
        const QPoint at = clientOnScreen(&splash);
        const QPoint centre(picture.width() / 2, picture.height() / 2);
        const QColor expected = picture.pixelColor(centre);
        QCOMPARE(expected.alpha(), 255);  // a point the picture covers
        const QColor seen = QGuiApplication::primaryScreen()
                                ->grabWindow(0, at.x() + centre.x(), at.y() + centre.y(), 1, 1)
                                .toImage()
                                .pixelColor(0, 0);
        QVERIFY2(
            qAbs(seen.red() - expected.red()) <= 2 && qAbs(seen.green() - expected.green()) <= 2 &&
                qAbs(seen.blue() - expected.blue()) <= 2,
            qPrintable(QString("seen %1, the picture has %2").arg(seen.name(), expected.name())));
    }

    // The information window and the record dialog have no taskbar entry; the main window has one.
    void onlyTheMainWindowInTheTaskbar() {
        MainWindow m;
        m.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.form.get()));
        QTRY_VERIFY(!netWmState(m.form.get()).contains("_NET_WM_STATE_SKIP_TASKBAR"));

        QPointer<frmAbout> about = frmAbout::open(m.form.get(), m.services());
        QVERIFY(QTest::qWaitForWindowExposed(about.data()));
        QTRY_VERIFY2(netWmState(about).contains("_NET_WM_STATE_SKIP_TASKBAR"),
                     qPrintable(netWmState(about).join(' ')));
        about->close();
        QTRY_VERIFY(m.form->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(m.form.get()));

        // Twice: a window shown again asks again.
        for (int i = 0; i < 2; ++i) {
            Dialog d(m.form.get());
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QTRY_VERIFY2(netWmState(&d).contains("_NET_WM_STATE_SKIP_TASKBAR"),
                         qPrintable(netWmState(&d).join(' ')));
            d.hide();
            QTest::qWait(100);
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            QTRY_VERIFY2(netWmState(&d).contains("_NET_WM_STATE_SKIP_TASKBAR"),
                         qPrintable(netWmState(&d).join(' ')));
        }
        QVERIFY(!netWmState(m.form.get()).contains("_NET_WM_STATE_SKIP_TASKBAR"));
    }

    // The dialog's client area opens at 2760, 3750 twips on the screen, its frame
    // above and left of it.
    void dialogClientAreaAtItsPlace() {
        MainWindow m;
        m.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.form.get()));
        Dialog d(m.form.get());
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(framed(&d));
        QTRY_COMPARE(d.geometry().topLeft(), QPoint(184, 250));
        QCOMPARE(clientOnScreen(&d), QPoint(184, 250));
        QVERIFY2(d.frameGeometry().left() < 184 && d.frameGeometry().top() < 250,
                 qPrintable(QString("frame at %1, %2")
                                .arg(d.frameGeometry().left())
                                .arg(d.frameGeometry().top())));
        QCOMPARE(d.size(), QSize(402, 238));
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
