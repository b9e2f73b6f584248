// SPDX-License-Identifier: GPL-3.0-or-later
// The information window: its texts, the endless credits scroll, which clicks close it, the home
// page link.
#include <QPointer>
#include <QtTest>

#include "platform/webopener.h"
#include "support/fakes.h"
#include "ui/about/frmabout.h"

namespace {
// Runs the deferred deletion of a window closed with delete-on-close.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
}  // namespace

class TestAbout : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServices> env;
    std::unique_ptr<QWidget> mainWindow;

    QWidget* control(frmAbout* about, const QString& name) {
        const QHash<QString, QWidget*> controls = {
            {"window", about},
            {"imgTitle", about->imgTitle},
            {"lblTitle", about->lblTitle},
            {"lblVersion", about->lblVersion},
            {"lblDescription", about->lblDescription},
            {"lblCopyright", about->lblCopyright},
            {"Image1", about->Image1},
            {"lblHomePageCap", about->lblHomePageCap},
            {"Picture1", about->Picture1},
            {"Picture2", about->Picture2},
            {"Frame1", about->Frame1},
        };
        return controls.value(name);
    }

private Q_SLOTS:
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
            QCOMPARE(about->lblVersion->Caption(), QString("Rel. 1.0.15"));
            QCOMPARE(about->lblDescription->Caption(),
                     QString("Il programma per testare la propria conoscenza del Vangelo in modo "
                             "divertente.") +
                         QChar(13) + QChar(13) +
                         "Le domande presenti nel gioco sono tratte dal Vangelo CEI (Conferenza "
                         "Episcopale Italiana)");
            QCOMPARE(about->lblCopyright->Caption().count(frmAbout::kRightsSuffix), 1);
            QVERIFY(about->lblCopyright->Caption().endsWith(frmAbout::kRightsSuffix));
            QCOMPARE(about->lblHomePage->Caption(), makerHomePage().toString());
            // Labels sized to their text keep their left edge.
            QCOMPARE(about->lblTitle->Left(), 1260.0f);
            QCOMPARE(about->lblVersion->Left(), 4680.0f);
            QCOMPARE(about->lblHomePageCap->Left(), 720.0f);
            QCOMPARE(about->lblHomePage->Left(), 1860.0f);
            // Each opening starts afresh.
            QVERIFY(about->timerActive());
            QCOMPARE(about->Picture2->Top(), 2200.0f);
            QCOMPARE(about->ContatoreTitoli, qint16(0));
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
        QCOMPARE(about->Picture2->parentWidget(), about->Picture1);
        QCOMPARE(about->Picture1->Height(), 2235.0f);
        QCOMPARE(about->Picture2->Height(), 4155.0f);

        for (int cycle = 0; cycle < 2; ++cycle) {
            int rising = 0, still = 0, leaving = 0;
            for (int tick = 1; tick <= 756; ++tick) {
                const float before = about->Picture2->Top();
                about->Timer1_Timer();
                const float after = about->Picture2->Top();
                if (tick == 756) {
                    // Down to -4160, the first position past -4155, and back to the start in one
                    // tick.
                    QCOMPARE(before, -4150.0f);
                    QCOMPARE(after, 2200.0f);
                    QCOMPARE(about->ContatoreTitoli, qint16(0));
                    ++leaving;
                } else if (after == before) {
                    ++still;
                    QCOMPARE(after, -1920.0f);
                } else {
                    QCOMPARE(after, before - 10);
                    ++(about->ContatoreTitoli == 0 ? rising : leaving);
                }
                if (tick == 412) QCOMPARE(after, -1920.0f);
                if (tick == 532) QCOMPARE(about->ContatoreTitoli, qint16(120));
                if (tick == 533) QCOMPARE(about->ContatoreTitoli, qint16(121));
            }
            QCOMPARE(rising, 412);
            QCOMPARE(still, 120);
            QCOMPARE(leaving, 224);
        }
        // The credits' widget follows its position in twips.
        QCOMPARE(about->Picture2->y(), qRound(2200 / 15.0));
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
        QImage hand(32, 32, QImage::Format_ARGB32);
        hand.fill(Qt::black);
        QVERIFY(hand.save(env->folder.file("Indica.ico"), "ICO"));

        QPointer<frmAbout> about = frmAbout::open(mainWindow.get(), env->services());
        QCOMPARE(about->lblHomePage->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(about->lblHomePage->cursor().hotSpot(), QPoint(10, 1));
        QTest::mouseClick(about->lblHomePage, Qt::LeftButton, {},
                          about->lblHomePage->rect().center());
        QCOMPARE(env->web.opened, QList<QUrl>{makerHomePage()});
        QVERIFY(about->isVisible());
        QVERIFY(about->timerActive());
        QVERIFY(!mainWindow->isVisible());
        flushDeletes();
        QVERIFY(!about.isNull());
        about->close();
    }

    void missingPointerLeavesDefault() {
        QPointer<frmAbout> about = frmAbout::open(mainWindow.get(), env->services());
        QVERIFY(!about->lblHomePage->testAttribute(Qt::WA_SetCursor));
        about->close();
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
