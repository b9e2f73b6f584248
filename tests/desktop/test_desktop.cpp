// Under a window manager that puts frames round the windows: the record dialog's client
// area opens at its place, the frame around it.
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include "platform/programfolder.h"
#include "quiz/gameglobals.h"
#include "support/fixtures.h"
#include "support/quizfixtures.h"
#include "ui/common/pictures.h"
#include "ui/main/form1.h"
#include "ui/record/dialog.h"

namespace {
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000)) return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Where the X server has the window's client area, in root coordinates.
QPoint clientOnScreen(const QWidget* w) {
    const QString info = run("xwininfo", {"-id", QString::number(w->winId())});
    const auto x = QRegularExpression("Absolute upper-left X:\\s+(-?\\d+)").match(info);
    const auto y = QRegularExpression("Absolute upper-left Y:\\s+(-?\\d+)").match(info);
    if (!x.hasMatch() || !y.hasMatch()) return QPoint(-1, -1);
    return QPoint(x.captured(1).toInt(), y.captured(1).toInt());
}

// Waits until the window manager has framed the window and Qt knows the frame.
bool framed(const QWidget* w) {
    return QTest::qWaitFor([w] { return w->frameGeometry() != w->geometry(); }, 5000);
}

struct MainWindow {
    fixtures::ProgramFolder folder;
    std::unique_ptr<Form1> form;
    MainWindow() {
        setProgramFolderForTesting(folder.path());
        folder.write("D1.dat", fixtures::questionSet("uno"));
        game::Punteggio = 0;
        game::SerieCorrente = 0;
        form = std::make_unique<Form1>(Form1Services{});
        form->Form_Load();
    }
};
}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        installFontSubstitutes();
    }

    // The dialog's client area opens at 2760, 3750 twips on the screen, its frame
    // above and left of it.
    void dialogClientAreaAtItsPlace() {
        MainWindow m;
        m.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.form.get()));
        Dialog d(m.form.get(), m.form->Label5);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY(framed(&d));
        QTRY_COMPARE(d.geometry().topLeft(), QPoint(184, 250));
        QCOMPARE(clientOnScreen(&d), QPoint(184, 250));
        QVERIFY2(d.frameGeometry().left() < 184 && d.frameGeometry().top() < 250,
                 qPrintable(QString("frame at %1, %2").arg(d.frameGeometry().left()).arg(d.frameGeometry().top())));
        QCOMPARE(d.size(), QSize(402, 238));
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
