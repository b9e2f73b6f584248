// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The splash closes once, on its 101st tick or on a click, and reports a failed load.
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <algorithm>

#include "platform/messagebox.h"
#include "support/fakes.h"
#include "ui/layered/layeredwindow.h"
#include "ui/splash/frmavvio.h"

namespace {
const QString kCr2(2, QChar(13));
const QString kTitle = "Errore sul modulo \"frmAvvio - Form_Load\"";

QString expectedMessage(const QString& description, int number) {
    return description + " (" + QString::number(number) + ")." + kCr2 +
           "Se il problema persiste contattare il programmatore." + kCr2 +
           "Si desidera proseguire ugualmente l'esecuzione del programma?";
}

// A clear 20-pixel margin around an opaque card: the corners are see-through.
QByteArray splashPicture() {
    QImage img(522, 574, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 20; y < 554; ++y)
        for (int x = 20; x < 502; ++x) img.setPixel(x, y, qRgba(30, 60, 200, 255));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// A splash whose load fails in the given part.
class FaultySplash : public frmAvvio {
public:
    using LoadFault = frmAvvio::LoadFault;
    FaultySplash(const Services& services, LoadFault fault) : frmAvvio(services, fault) {}
};

}  // namespace

Q_DECLARE_METATYPE(FaultySplash::LoadFault)
Q_DECLARE_METATYPE(msgbox::Answer)

class TestSplash : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServices> env;
    msgbox::Answer answer = msgbox::Yes;

private Q_SLOTS:
    void init() {
        env = std::make_unique<TestServices>();
        env->folder.write("splash.png", splashPicture());
        answer = msgbox::Yes;
        env->boxes.answer = [this](const QString&, msgbox::Style, const QString&) {
            return answer;
        };
    }

    void loadPaintsBeforeFirstShow() {
        frmAvvio splash(env->services());
        QVERIFY(!splash.isVisible());
        QVERIFY(splash.timerActive());
        QVERIFY(splash.FinestraPNG());
        const QImage& img = splash.FinestraPNG()->offscreenImage();
        QCOMPARE(img.size(), QSize(522, 574));
        QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
        QCOMPARE(img.pixel(261, 287), qRgba(30, 60, 200, 255));
        QCOMPARE(splash.size(), QSize(522, 574));
        QCOMPARE(splash.windowTitle(), QString("TemplateShape"));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!splash.testAttribute(Qt::WA_DeleteOnClose));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect g = splash.geometry();
        QVERIFY(qAbs((g.left() - screen.left()) - (screen.right() - g.right())) <= 1);
        QVERIFY(qAbs((g.top() - screen.top()) - (screen.bottom() - g.bottom())) <= 1);
        QVERIFY(env->boxes.shown.isEmpty());
    }

    void closesOnThe101stTick() {
        frmAvvio splash(env->services());
        QSignalSpy closings(&splash, &frmAvvio::closed);
        splash.show();
        // The splash's own timer runs meanwhile, and a slow window system may have let a
        // tick of it through already: the ticks are counted from where it stands.
        QVERIFY(splash.ContatoreSplash <= 1000 - 10 * 90);
        while (splash.ContatoreSplash < 1000) splash.Timer1_Timer();
        QCOMPARE(splash.ContatoreSplash, qint16(1000));
        QVERIFY(!splash.SplashChiuso());
        QVERIFY(splash.isVisible());
        QVERIFY(splash.timerActive());
        QVERIFY(splash.FinestraPNG());

        splash.Timer1_Timer();
        QCOMPARE(splash.ContatoreSplash, qint16(1010));
        QVERIFY(splash.SplashChiuso());
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.timerActive());
        QVERIFY(!splash.FinestraPNG());

        // The closing steps ran once: a stray tick or click does not run them again.
        splash.Timer1_Timer();
        splash.Form_Click();
        QCOMPARE(closings.count(), 1);
    }

    void clickClosesAtOnce_data() {
        QTest::addColumn<bool>("byMouse");
        QTest::addRow("click handler") << false;
        QTest::addRow("mouse click on the card") << true;
    }
    void clickClosesAtOnce() {
        QFETCH(bool, byMouse);
        frmAvvio splash(env->services());
        QSignalSpy closings(&splash, &frmAvvio::closed);
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        const qint16 before = splash.ContatoreSplash;  // the timer's own ticks so far
        for (int i = 0; i < 5; ++i) splash.Timer1_Timer();
        auto click = [&] {
            if (byMouse)
                QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(261, 287));
            else
                splash.Form_Click();
        };
        click();
        QVERIFY(splash.SplashChiuso());
        QVERIFY(!splash.isVisible());
        QVERIFY(!splash.timerActive());
        QVERIFY(!splash.FinestraPNG());
        QCOMPARE(splash.ContatoreSplash, qint16(before + 50));

        click();
        QCOMPARE(closings.count(), 1);
    }

    void missingPictureStillCloses_data() {
        QTest::addColumn<QString>("kind");
        QTest::addRow("missing") << "missing";
#ifdef Q_OS_UNIX
        // Opening a pipe for reading would wait for a writer that never comes.
        QTest::addRow("a pipe named splash.png") << "pipe";
#endif
        QTest::addRow("a folder named splash.png") << "folder";
    }

    void missingPictureStillCloses() {
        QFETCH(QString, kind);
        const QString path = env->folder.file("splash.png");
        QFile::remove(path);
#ifdef Q_OS_UNIX
        if (kind == "pipe") QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
#endif
        if (kind == "folder") QVERIFY(QDir().mkpath(path));
        frmAvvio splash(env->services());
        QVERIFY(env->boxes.shown.isEmpty());
        QVERIFY(splash.FinestraPNG());
        QVERIFY(splash.windowFlags().testFlag(Qt::WindowTransparentForInput));
        for (int i = 0; i < 101; ++i) splash.Timer1_Timer();
        QVERIFY(splash.SplashChiuso());
    }

    void loadErrorIsReported_data() {
        QTest::addColumn<FaultySplash::LoadFault>("fault");
        QTest::addColumn<msgbox::Answer>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("exitCalls");
        QTest::addColumn<bool>("hasLayeredWindow");
        const QString noMemory = expectedMessage("Memoria esaurita", 7);
        const QString noObject =
            expectedMessage("Variabile oggetto o variabile del blocco With non impostata", 91);
        const QString overflow = expectedMessage("Overflow", 6);
        QTest::addRow("creation fails, go on")
            << FaultySplash::LoadFault::CreatingTheLayeredWindow << msgbox::Yes
            << QStringList{noMemory, noObject} << 0 << false;
        QTest::addRow("creation fails, end") << FaultySplash::LoadFault::CreatingTheLayeredWindow
                                             << msgbox::No << QStringList{noMemory} << 1 << false;
        QTest::addRow("painting fails, go on") << FaultySplash::LoadFault::ApplyingThePicture
                                               << msgbox::Yes << QStringList{overflow} << 0 << true;
        QTest::addRow("painting fails, end") << FaultySplash::LoadFault::ApplyingThePicture
                                             << msgbox::No << QStringList{overflow} << 1 << true;
    }
    void loadErrorIsReported() {
        QFETCH(FaultySplash::LoadFault, fault);
        QFETCH(msgbox::Answer, answer);
        QFETCH(QStringList, texts);
        QFETCH(int, exitCalls);
        QFETCH(bool, hasLayeredWindow);
        this->answer = answer;
        FaultySplash splash(env->services(), fault);
        QCOMPARE(env->boxes.shown.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(env->boxes.shown[i].text, texts[i]);
            QCOMPARE(env->boxes.shown[i].title, kTitle);
            QCOMPARE(int(env->boxes.shown[i].style), 52);  // exclamation, Yes and No
        }
        QCOMPARE(env->exits, exitCalls);
        QCOMPARE(splash.FinestraPNG() != nullptr, hasLayeredWindow);
        if (hasLayeredWindow) QVERIFY(splash.FinestraPNG()->offscreenImage().isNull());

        // Whatever the load achieved, the splash still closes by itself.
        if (exitCalls == 0) {
            QVERIFY(splash.timerActive());
            for (int i = 0; i < 101; ++i) splash.Timer1_Timer();
            QVERIFY(splash.SplashChiuso());
            splash.Form_Click();
        }
    }

    // The start-up's wait, run on the real timer: the splash's first tick comes when events
    // are first handled, after the main window's load, and it closes on its 101st tick, 100
    // ticks of 20 ms after the first. A watchdog stops a hang.
    void startupWaitEnds_data() {
        QTest::addColumn<int>("loadMs");
        QTest::addRow("a quick load") << 0;
        QTest::addRow("a load that holds the events for 300 ms") << 300;
    }
    void startupWaitEnds() {
        QFETCH(int, loadMs);
        bool watchdogFired = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [&] { watchdogFired = true; });
        watchdog.start(20000);

        QElapsedTimer clock;
        clock.start();
        auto* splash = new frmAvvio(env->services());
        splash->show();
        // A window system that handles events while it shows a window (Windows may) lets
        // the first tick through before the load.
        const bool tickedWhileShowing = splash->ContatoreSplash > 0;
        QThread::msleep(static_cast<unsigned long>(loadMs));  // the main window loads
        while (!splash->SplashChiuso() && splash->timerActive() && !watchdogFired)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 closedAt = clock.elapsed();
        QVERIFY(!watchdogFired);
        QVERIFY(splash->SplashChiuso());
        QCOMPARE(splash->ContatoreSplash, qint16(1010));
        QVERIFY(!splash->isVisible());
        delete splash;

        const qint64 firstTick = tickedWhileShowing ? 20 : std::max(20, loadMs);
        QVERIFY2(closedAt >= firstTick + 100 * 20 - 1, qPrintable(QString::number(closedAt)));
        // A busy machine may be late; a second is plenty.
        QVERIFY2(closedAt < firstTick + 100 * 20 + 1000, qPrintable(QString::number(closedAt)));
    }
};

QTEST_MAIN(TestSplash)
#include "test_splash.moc"
