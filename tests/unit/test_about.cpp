// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The information window: its texts, the endless credits scroll, which clicks close it, the home
// page link.
#include <QElapsedTimer>
#include <QPointer>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/fonts.h"
#include "platform/webopener.h"
#include "support/fakes.h"
#include "support/named.h"
#include "ui/about/frmabout.h"
#include "version.h"

namespace {
// Runs the deferred deletion of a window closed with delete-on-close.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The pixel row of the credits' top edge after tick n of their cycles: up by 10 twips a
// tick from 2200, still at -1920 for 120 ticks, up again to -4160, which is never shown:
// the credits start again from 2200 within that tick, the 756th.
int creditsRowAfterTick(int n) {
    const int tick = n % 756;
    const float top = tick <= 412   ? 2200.f - 10.f * static_cast<float>(tick)
                      : tick <= 532 ? -1920.f
                                    : -1920.f - 10.f * static_cast<float>(tick - 532);
    return static_cast<int>(std::lround(top / 15));
}

// The release the window shows: the build's version (major.minor.patch.tweak) without
// its patch number.
QString releaseShown() {
    QStringList parts = QString::fromLatin1(appversion::text).split('.');
    parts.removeAt(2);
    return "Rel. " + parts.join('.');
}

// Notes when and where the watched control moves.
struct MoveRecorder : QObject {
    QElapsedTimer clock;
    QList<std::pair<qint64, int>> moves;  // nanoseconds on the clock, new top edge in pixels
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move)
            moves.append({clock.nsecsElapsed(), static_cast<QWidget*>(watched)->y()});
        return false;
    }
};
}  // namespace

class TestAbout : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServices> env;
    std::unique_ptr<QWidget> mainWindow;

    QWidget* control(frmAbout* about, const QString& name) {
        return name == "window" ? about : fixtures::named<QWidget>(about, name);
    }

private Q_SLOTS:
    // The program installs them at its start, before any window opens.
    void initTestCase() { installFontSubstitutes(); }
    void init() {
        env = std::make_unique<TestServices>();
        mainWindow = std::make_unique<QWidget>();
        mainWindow->show();
    }
    void cleanup() {
        mainWindow.reset();
        flushDeletes();
    }

    void openingSetsTextsOnce() {
        for (int opening = 1; opening <= 2; ++opening) {
            frmAbout* about = frmAbout::open(mainWindow.get(), env->services());
            QVERIFY(about->isVisible());
            QVERIFY(!mainWindow->isVisible());
            QCOMPARE(about->windowTitle(), QString("Informazioni"));
            QCOMPARE(fixtures::named<CaptionLabel>(about, "lblVersion")->Caption(), releaseShown());
            QCOMPARE(fixtures::named<CaptionLabel>(about, "lblDescription")->Caption(),
                     QString("Il programma per testare la propria conoscenza del Vangelo in modo "
                             "divertente.") +
                         QChar(13) + QChar(13) +
                         "Le domande presenti nel gioco sono tratte dal Vangelo CEI (Conferenza "
                         "Episcopale Italiana)");
            QCOMPARE(fixtures::named<CaptionLabel>(about, "lblCopyright")
                         ->Caption()
                         .count(frmAbout::kRightsSuffix),
                     1);
            QVERIFY(fixtures::named<CaptionLabel>(about, "lblCopyright")
                        ->Caption()
                        .endsWith(frmAbout::kRightsSuffix));
            QCOMPARE(fixtures::named<CaptionLabel>(about, "lblHomePage")->Caption(),
                     makerHomePage().toString());
            // Labels sized to their text keep their left edge.
            QCOMPARE(fixtures::named<CaptionLabel>(about, "lblTitle")->Left(), 1260.0f);
            QCOMPARE(fixtures::named<CaptionLabel>(about, "lblVersion")->Left(), 4680.0f);
            QCOMPARE(fixtures::named<CaptionLabel>(about, "lblHomePageCap")->Left(), 720.0f);
            QCOMPARE(fixtures::named<CaptionLabel>(about, "lblHomePage")->Left(), 1860.0f);
            // Each opening starts afresh.
            QVERIFY(about->timerActive());
            QCOMPARE(fixtures::named<PictureBox>(about, "Picture2")->Top(), 2200.0f);
            QCOMPARE(about->ContatoreTitoli(), qint16(0));
            QCOMPARE(about->size(), QSize(425, 243));
            QCOMPARE(about->minimumSize(), about->maximumSize());
            for (int i = 0; i < 50; ++i) about->Timer1_Timer();
            about->close();
            flushDeletes();
        }
    }

    void creditsScrollWithoutEnd() {
        QPointer<frmAbout> about = frmAbout::open(mainWindow.get(), env->services());
        // The panel shows the credits through a window of its own, which clips them.
        QCOMPARE(fixtures::named<PictureBox>(about, "Picture2")->parentWidget(),
                 fixtures::named<PictureBox>(about, "Picture1"));
        QCOMPARE(fixtures::named<PictureBox>(about, "Picture1")->Height(), 2235.0f);
        QCOMPARE(fixtures::named<PictureBox>(about, "Picture2")->Height(), 4155.0f);

        for (int cycle = 0; cycle < 2; ++cycle) {
            int rising = 0, still = 0, leaving = 0;
            for (int tick = 1; tick <= 756; ++tick) {
                const float before = fixtures::named<PictureBox>(about, "Picture2")->Top();
                about->Timer1_Timer();
                const float after = fixtures::named<PictureBox>(about, "Picture2")->Top();
                if (tick == 756) {
                    // Down to -4160, the first position past -4155, and back to the start in one
                    // tick.
                    QCOMPARE(before, -4150.0f);
                    QCOMPARE(after, 2200.0f);
                    QCOMPARE(about->ContatoreTitoli(), qint16(0));
                    ++leaving;
                } else if (after == before) {
                    ++still;
                    QCOMPARE(after, -1920.0f);
                } else {
                    QCOMPARE(after, before - 10);
                    ++(about->ContatoreTitoli() == 0 ? rising : leaving);
                }
                if (tick == 412) QCOMPARE(after, -1920.0f);
                if (tick == 532) QCOMPARE(about->ContatoreTitoli(), qint16(120));
                if (tick == 533) QCOMPARE(about->ContatoreTitoli(), qint16(121));
            }
            QCOMPARE(rising, 412);
            QCOMPARE(still, 120);
            QCOMPARE(leaving, 224);
        }
        // The credits' widget follows its position in twips.
        QCOMPARE(fixtures::named<PictureBox>(about, "Picture2")->y(), qRound(2200 / 15.0));
        about->close();
    }

    // On screen, the credits take the steps a timer ticking every 10 ms gives them, at its
    // pace: every pixel row in turn, none left out, the pause once their bottom edge is
    // level with the panel's and the restart from below; none before its tick, and none
    // much later than a timer of 10 ms started with the window ticks (on a busy machine
    // such a timer falls behind, and so may the credits); the pause 121 ticks long, a
    // wake-up's lateness allowed. One whole cycle, 7.6 s.
    void creditsPaceOnScreen() {
        // How much later than the timer beside the moves come: as a rule (the median) no
        // more than a wake-up's lateness, on Windows one tick of the system's clock
        // (15.6 ms) more, by which two of its timers come apart; and none so late that the
        // credits would no longer keep the timer's pace, whatever a busy machine (or Wine,
        // by up to 91 ms in a run) does to a single step.
#ifdef Q_OS_WIN
        constexpr double kUsualLateness = 15 + 16;
#else
        constexpr double kUsualLateness = 15;
#endif
        constexpr double kLongestLateness = 150;
        MoveRecorder recorder;
        recorder.clock.start();
        QPointer<frmAbout> about = frmAbout::open(mainWindow.get(), env->services());
        fixtures::named<PictureBox>(about, "Picture2")->installEventFilter(&recorder);
        QList<qint64> ticks;  // of the timer beside, nanoseconds on the recorder's clock
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, [&] { ticks.append(recorder.clock.nsecsElapsed()); });
        timer.start(10);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.size() >= 770, 30000);
        fixtures::named<PictureBox>(about, "Picture2")->removeEventFilter(&recorder);

        // Where and on which tick the credits should have moved on screen, up to the first
        // move after the restart.
        QList<std::pair<int, int>> expected;  // tick, row
        for (int n = 1; n <= 758; ++n)
            if (creditsRowAfterTick(n) != creditsRowAfterTick(n - 1))
                expected.append({n, creditsRowAfterTick(n)});
        QList<int> rows, expectedRows;
        for (const auto& m : recorder.moves) rows.append(m.second);
        for (const auto& e : expected) expectedRows.append(e.second);
        QCOMPARE(rows.mid(0, expectedRows.size()), expectedRows);

        const auto ms = [](qint64 ns) { return static_cast<double>(ns) / 1e6; };
        QList<double> lateness;
        for (int i = 0; i < expected.size(); ++i) {
            const int tick = expected[i].first;
            const double at = ms(recorder.moves[i].first);
            const QString where = QString("move %1, to row %2 on tick %3, at %4 ms")
                                      .arg(i)
                                      .arg(rows[i])
                                      .arg(tick)
                                      .arg(at);
            // The ticks count from the window's load.
            QVERIFY2(at >= 10.0 * tick - 1, qPrintable(where + ", before its tick"));
            QVERIFY2(at <= ms(ticks[tick - 1]) + kLongestLateness,
                     qPrintable(where + QString(", the timer beside on its tick at %1 ms")
                                            .arg(ms(ticks[tick - 1]))));
            lateness.append(at - ms(ticks[tick - 1]));
        }
        std::sort(lateness.begin(), lateness.end());
        const double median = lateness[lateness.size() / 2];
        QVERIFY2(median <= kUsualLateness,
                 qPrintable(QString("the moves come %1 ms after the timer beside, as a rule "
                                    "(the latest %2 ms)")
                                .arg(median)
                                .arg(lateness.last())));
        int rest = 0;
        while (expected[rest].first != 412) ++rest;
        // The pause is counted from the move before it, which a busy machine may have drawn
        // late: that lateness shortens the pause seen on screen, never the timer's.
        const double pause = ms(recorder.moves[rest + 1].first - recorder.moves[rest].first);
        const double lateBefore = ms(recorder.moves[rest].first) - 10.0 * 412;
        QVERIFY2(
            pause >= 1210 - lateBefore - 1 && pause < 1210 + 100,
            qPrintable(QString("%1 ms, the move before it %2 ms late").arg(pause).arg(lateBefore)));
        about->close();
    }

    // The credits' labels keep their drawing, as they would draw themselves, and draw anew
    // when their text changes.
    void keptDrawingsAsDrawn() {
        QPointer<frmAbout> about = frmAbout::open(mainWindow.get(), env->services());
        QVERIFY(QTest::qWaitForWindowExposed(about.data()));
        for (CaptionLabel* label : {fixtures::named<CaptionLabel>(about, "lblDescription"),
                                    fixtures::named<CaptionLabel>(about, "lblCopyright"),
                                    fixtures::named<CaptionLabel>(about, "lblHomePageCap"),
                                    fixtures::named<CaptionLabel>(about, "lblHomePage")}) {
            for (const QString& caption : {label->Caption(), QString("Altro testo")}) {
                label->setCaption(caption);
                label->setKeepsDrawing(true);
                const QImage kept = label->grab().toImage();
                label->setKeepsDrawing(false);
                const QImage drawn = label->grab().toImage();
                QVERIFY(!drawn.isNull());
                QCOMPARE(kept, drawn);
            }
            // Kept from the start, the drawing follows a change of text.
            label->setKeepsDrawing(true);
            label->grab();
            label->setCaption("Testo nuovo");
            const QImage kept = label->grab().toImage();
            label->setKeepsDrawing(false);
            QCOMPARE(kept, label->grab().toImage());
        }
        about->close();
    }

    void clicks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("closes");
        for (const char* name :
             {"window", "imgTitle", "lblTitle", "lblVersion", "lblDescription", "lblCopyright"})
            QTest::addRow("%s closes", name) << QString(name) << true;
        for (const char* name : {"Image1", "lblHomePageCap", "Picture1", "Picture2", "Frame1"})
            QTest::addRow("%s does nothing", name) << QString(name) << false;
    }
    void clicks() {
        QFETCH(QString, name);
        QFETCH(bool, closes);
        QPointer<frmAbout> about = frmAbout::open(mainWindow.get(), env->services());
        QVERIFY(QTest::qWaitForWindowExposed(about.data()));
        QWidget* target = control(about, name);
        QVERIFY(target);
        // The window itself is clicked where no control lies: right of the version.
        const QPoint where =
            target == about ? QPoint(about->width() - 5, 5) : target->rect().center();
        QVERIFY(target == about || target->rect().contains(where));
        QTest::mouseClick(target, Qt::LeftButton, {}, where);

        QCOMPARE(about->timerActive(), !closes);
        QCOMPARE(about->isVisible(), !closes);
        QCOMPARE(mainWindow->isVisible(), closes);
        flushDeletes();
        QCOMPARE(about.isNull(), closes);
        QVERIFY(env->web.opened.isEmpty());
        if (about) about->close();
    }

    void titleBarCloseBringsMainWindowBack() {
        QPointer<frmAbout> about = frmAbout::open(mainWindow.get(), env->services());
        QVERIFY(about->close());
        QVERIFY(mainWindow->isVisible());
        flushDeletes();
        QVERIFY(about.isNull());
    }

    void homePageOpensSiteAndStaysOpen() {
        QPointer<frmAbout> about = frmAbout::open(mainWindow.get(), env->services());
        QTest::mouseClick(fixtures::named<CaptionLabel>(about, "lblHomePage"), Qt::LeftButton, {},
                          fixtures::named<CaptionLabel>(about, "lblHomePage")->rect().center());
        QCOMPARE(env->web.opened, QList<QUrl>{makerHomePage()});
        QVERIFY(about->isVisible());
        QVERIFY(about->timerActive());
        QVERIFY(!mainWindow->isVisible());
        flushDeletes();
        QVERIFY(!about.isNull());
        about->close();
    }

    // The home page's pointer is the window's own pointing hand, the one the program ships
    // as Files/Indica.ico, whatever the data folder holds in its place.
    void homePagePointerIsTheWindowsOwn_data() {
        QTest::addColumn<QString>("inDataFolder");
        QTest::addRow("the shipped pointer") << "shipped";
        QTest::addRow("no pointer file") << "missing";
        QTest::addRow("another picture") << "black square";
    }
    void homePagePointerIsTheWindowsOwn() {
        QFETCH(QString, inDataFolder);
        if (inDataFolder == "shipped") env->folder.copyShipped({"Indica.ico"});
        if (inDataFolder == "black square") {
            QImage square(32, 32, QImage::Format_ARGB32);
            square.fill(Qt::black);
            QVERIFY(square.save(env->folder.file("Indica.ico"), "ICO"));
        }
        QImage shipped(fixtures::sourceDir() + "/Files/Indica.ico");
        QVERIFY(!shipped.isNull());
        shipped = shipped.convertToFormat(QImage::Format_ARGB32);

        QPointer<frmAbout> about = frmAbout::open(mainWindow.get(), env->services());
        const QCursor pointer = fixtures::named<CaptionLabel>(about, "lblHomePage")->cursor();
        QCOMPARE(pointer.shape(), Qt::BitmapCursor);
        QCOMPARE(pointer.hotSpot(), QPoint(10, 1));
        QCOMPARE(pointer.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), shipped);
        about->close();
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
