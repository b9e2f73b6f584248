// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games through the real main window with a fake sound layer: answers, score,
// explanation panel, verdict, the new record dialog and the continue prompt.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "gui/fonts.h"
#include "platform/messagebox.h"
#include "quiz/rules.h"
#include "support/fakes.h"
#include "support/form1play.h"
#include "support/quizfixtures.h"
#include "ui/main/form1.h"
#include "ui/record/dialog.h"

namespace {
const std::array<int, 10> kSolutions1 = {2, 1, 3, 3, 2, 1, 1, 2, 3, 2};

// A main window on a program folder of its own with set 1 and set 2; message boxes are
// answered from boxes.answers.
struct Game : TestServices {
    std::unique_ptr<Form1> form;
    Form1Controls c;  // its controls, found by their names

    Game() {
        folder.write("D1.dat", fixtures::questionSet("uno", kSolutions1));
        folder.write("D2.dat", fixtures::questionSet("due"));
    }
    void start() {
        form = std::make_unique<Form1>(services());
        c = fixtures::controlsOf(*form);
        form->Form_Load();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    // Clicks answer i of the open question, on its text or on its button.
    void answer(int i, bool onButton) {
        QWidget* w = onButton ? static_cast<QWidget*>(c.Pulsante1[i]) : c.Label1[i];
        // The button's margin left of its text, so the text does not take the click.
        const QPoint at = onButton ? QPoint(10, 10) : w->rect().center();
        click(w, at);
    }
    void next() { click(c.Label4, c.Label4->rect().center()); }
    // A click at a point of the window: the window decides which control takes it.
    void click(QWidget* w, QPoint at) {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, w->mapTo(form.get(), at));
    }
};

// Answers the new record dialog once it is open: types the name, then OK (or closes it).
// whileTyping runs once the name is typed.
void answerDialogWhenOpen(const QString& name, bool pressOk, QString* seenMessage = nullptr,
                          const std::function<void()>& whileTyping = {}, int tries = 200) {
    QTimer::singleShot(10, [=] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!d) {
            if (tries > 0) answerDialogWhenOpen(name, pressOk, seenMessage, whileTyping, tries - 1);
            return;
        }
        if (seenMessage) *seenMessage = d->Label1->Caption();
        QTest::keyClicks(d->Text1, name);
        if (whileTyping) whileTyping();
        if (pressOk)
            QTest::mouseClick(d->OKButton, Qt::LeftButton);
        else
            d->reject();
    });
}
}  // namespace

class TestGame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { installFontSubstitutes(); }
    void fullGameNewRecordAndNextSet();
    void answerSizesAndPanel();
    void equalScoreOpensNoDialog();
    void closingDialogSavesNothing();
    void recordThatCannotBeSavedIsShownAndReported();
    void recordBeatenMeanwhileIsShownAndReported_data();
    void recordBeatenMeanwhileIsShownAndReported();
    void noEndsTheProgram();
    void setOutsideRotationDoesNothingOnYes();
    void missingNextSetShowsPreviousQuestions();
    void dialogAsDefined();
    void keyboardPlaysLikeTheMouse();
    void lineBreaksInTheNameDoNotSplitTheRecord();
    void escapeNeverThrowsTheRecordAway();
    void heldEnterDoesNotRunIntoTheNextGame();
    void doubleClickOnTheArrowIsOneClick();
};

void TestGame::fullGameNewRecordAndNextSet() {
    Game g;
    g.start();
    Form1& f = *g.form;
    const Form1Controls& c = g.c;
    QCOMPARE(g.folder.read("Record.dat"), QByteArray("Record: 0\r\n\r\n 1 \r\n"));
    QCOMPARE(c.lblTitolo->Caption(), QString("Domanda 1"));
    QCOMPARE(c.lblDomanda->Caption(), QString("uno domanda 1"));
    QCOMPARE(c.Label1[1]->Caption(), QString("uno risposta 2.1"));

    // Seven right, three wrong (questions 3, 6 and 9).
    int score = 0;
    for (int q = 0; q < 10; ++q) {
        const bool wrong = q == 2 || q == 5 || q == 8;
        const int right = kSolutions1[q] - 1;
        const int pick = wrong ? (right + 1) % 3 : right;
        g.sound.played.clear();
        g.answer(pick, q % 2 == 1);
        if (!wrong) score += 100;
        QCOMPARE(g.sound.played.filter(QRegularExpression("/(Si|No).wav$")),
                 QStringList(g.folder.file(wrong ? "No.wav" : "Si.wav")));
        QCOMPARE(c.Image6->isVisible(), !wrong);
        QCOMPARE(c.Image5->isVisible(), wrong);
        QCOMPARE(g.form->engine().Punteggio(), score);
        QCOMPARE(c.Label2->Caption(), QString("Punti: %1").arg(score));
        QVERIFY(c.Picture1->isVisible());
        QCOMPARE(c.Label3->Caption(), QString("uno spiegazione %1").arg(q + 1));
        QCOMPARE(c.Label3->FontSize(), 18.f);
        QCOMPARE(c.Picture1->accessibleName(), c.Label3->Caption());
        // A second click where the answers were is taken by the panel.
        g.answer(0, false);
        QCOMPARE(g.form->engine().Punteggio(), score);
        if (q < 9) {
            g.next();
            QCOMPARE(c.lblTitolo->Caption(), QString("Domanda %1").arg(q + 2));
            QVERIFY(!c.Picture1->isVisible());
            QVERIFY(!c.Image5->isVisible() && !c.Image6->isVisible());
        }
    }
    QCOMPARE(score, 700);

    QString message;
    answerDialogWhenOpen("ABCDEFGHIJKLMNOPQRST", true, &message);
    g.next();  // the verdict, then the dialog
    QCOMPARE(f.engine().DomandaCorrente(), 11);
    QCOMPARE(message, QString("Hai fatto un nuovo record!\r700 PUNTI!!!"));
    QCOMPARE(c.Label3->Caption(), verdict(700));
    QCOMPARE(c.Label3->FontSize(), 20.f);
    QCOMPARE(c.lblTitolo->Caption(), QString());
    QCOMPARE(c.lblDomanda->Caption(), QString());
    QVERIFY(!c.Shape1->isVisible() && !c.Shape2->isVisible());
    QVERIFY(c.Picture1->isVisible());
    QCOMPARE(c.Label5->Caption(), QString("Record: 700 ABCDEFGHIJKLMNOP"));
    QVERIFY(c.Label5->isVisible());
    QCOMPARE(g.folder.read("Record.dat"),
             QByteArray("Record: 700 ABCDEFGHIJKLMNOP\r\n700\r\n 1 \r\n"));

    g.boxes.answers = {msgbox::Yes};
    g.next();
    QCOMPARE(g.boxes.shown.size(), 1);
    QCOMPARE(g.boxes.shown[0].text, QString("Desideri continuare il gioco con altre domande?"));
    QCOMPARE(g.boxes.shown[0].title, QString("Continuare?"));
    QCOMPARE(int(g.boxes.shown[0].style), 68);  // information, Yes and No
    QCOMPARE(g.form->engine().Punteggio(), 0);
    QCOMPARE(g.form->engine().SerieCorrente(), 2);
    QCOMPARE(c.lblTitolo->Caption(), QString("Domanda 1"));
    QCOMPARE(c.lblDomanda->Caption(), QString("due domanda 1"));
    QCOMPARE(c.Label2->Caption(), QString("Punti: 700"));  // until the first answer of the new game
    QVERIFY(c.Label5->isVisible());
    QCOMPARE(c.Label5->Tag, QString("700"));
    QCOMPARE(g.folder.read("Record.dat"),
             QByteArray("Record: 700 ABCDEFGHIJKLMNOP\r\n700\r\n 2 \r\n"));
    QCOMPARE(g.exits, 0);
}

void TestGame::answerSizesAndPanel() {
    Game g;
    QByteArray set = fixtures::questionSet("x");
    // Question 1: answers of 27, 28 and 80 characters; explanation of 300 characters.
    QList<QByteArray> lines = set.split('\n');
    lines[10] = QByteArray(27, 'a') + "\r";
    lines[20] = QByteArray(28, 'b') + "\r";
    lines[30] = QByteArray(80, 'c') + "\r";
    lines[50] = QByteArray(300, 'e') + "\r";
    g.folder.write("D1.dat", lines.join('\n'));
    g.start();
    const Form1Controls& c = g.c;
    QCOMPARE(c.Label1[0]->FontSize(), 20.f);
    QCOMPARE(c.Label1[0]->Top(), 4140.f + 530);
    QCOMPARE(c.Label1[1]->FontSize(), 18.f);
    QCOMPARE(c.Label1[1]->Top(), 6000.f + 390);
    QCOMPARE(c.Label1[2]->FontSize(), 13.f);
    QCOMPARE(c.Label1[2]->Top(), 7860.f + 350);
    QCOMPARE(c.lblDomanda->FontSize(), 16.f);
    QCOMPARE(c.Pulsante1[0]->accessibleName(), c.Label1[0]->accessibleName());
    g.answer(1, false);
    QCOMPARE(c.Label3->FontSize(), 17.f);
    QCOMPARE(c.Picture1->Picture().toImage(), c.Image3->Picture().toImage());
}

void TestGame::equalScoreOpensNoDialog() {
    Game g;
    g.folder.write("Record.dat", "Record: 0 Anna\r\n0\r\n 4 \r\n");  // set 1 next; record 0
    g.folder.write("D1.dat", fixtures::questionSet("uno", {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
    g.start();
    for (int q = 0; q < 10; ++q) {
        g.answer(0, false);  // all wrong: 0 points, equal to the record
        g.next();
    }
    QCOMPARE(g.form->engine().DomandaCorrente(), 11);
    QCOMPARE(g.c.Label3->Caption(), verdict(0));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(g.folder.read("Record.dat"), QByteArray("Record: 0 Anna\r\n0\r\n 1 \r\n"));
}

void TestGame::closingDialogSavesNothing() {
    Game g;
    g.start();
    const QByteArray before = g.folder.read("Record.dat");
    for (int q = 0; q < 10; ++q) {
        g.answer(kSolutions1[q] - 1, false);
        if (q < 9) g.next();
    }
    answerDialogWhenOpen("Nessuno", false);
    g.next();
    QCOMPARE(g.c.Label5->Caption(), QString("Record: 0"));
    QVERIFY(!g.c.Label5->isVisible());
    QCOMPARE(g.folder.read("Record.dat"), before);
}

void TestGame::recordThatCannotBeSavedIsShownAndReported() {
    Game g;
    g.start();
    // The record file turns into a folder, and so does the user's own copy: neither can
    // be replaced.
    QFile::remove(g.folder.file("Record.dat"));
    QDir().mkpath(g.folder.file("Record.dat"));
    QDir().mkpath(g.userData.filePath("stellaro/Record.dat"));
    for (int q = 0; q < 10; ++q) {
        g.answer(kSolutions1[q] - 1, false);
        if (q < 9) g.next();
    }
    answerDialogWhenOpen("Maria", true);
    g.next();
    QCOMPARE(g.c.Label5->Caption(), QString("Record: 1000 Maria"));
    QVERIFY(g.c.Label5->isVisible());
    QCOMPARE(g.boxes.shown.size(), 1);
    QCOMPARE(g.boxes.shown[0].style, msgbox::Exclamation);
    QVERIFY(g.boxes.shown[0].text.contains("record"));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestGame::recordBeatenMeanwhileIsShownAndReported_data() {
    QTest::addColumn<bool>("whileTyping");  // Anna's record comes while the name is typed
    QTest::addRow("before the end of the game") << false;
    QTest::addRow("while the name is typed") << true;
}

void TestGame::recordBeatenMeanwhileIsShownAndReported() {
    // Another player on the same copy saves a higher record during this game: it stays,
    // the record label shows it and the player is told why his score is no record.
    QFETCH(bool, whileTyping);
    Game g;
    g.start();
    const QByteArray anna = "Record: 1000 Anna\r\n1000\r\n 3 \r\n";
    auto annaSaves = [&g, anna] { g.folder.write("Record.dat", anna); };
    for (int q = 0; q < 10; ++q) {
        g.answer(q < 7 ? kSolutions1[q] - 1 : kSolutions1[q] % 3, false);  // 700 points
        if (q < 9) g.next();
    }
    QString message;
    // A dialog that should not open is noted and closed, so the game goes on.
    QTimer closer;
    if (whileTyping) {
        answerDialogWhenOpen("Maria", true, &message, annaSaves);
    } else {
        annaSaves();
        QObject::connect(&closer, &QTimer::timeout, [&message] {
            if (auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
                message = d->Label1->Caption();
                d->reject();
            }
        });
        closer.start(10);
    }
    g.next();
    QCOMPARE(g.form->engine().DomandaCorrente(), 11);
    QCOMPARE(g.c.Label3->Caption(), verdict(700));
    QCOMPARE(message.isEmpty(), !whileTyping);  // the dialog opened only in time
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(g.boxes.shown.size(), 1);
    QCOMPARE(g.boxes.shown[0].text,
             QString("Nel frattempo un altro giocatore ha battuto il record: il tuo punteggio non "
                     "lo supera più."));
    QCOMPARE(g.boxes.shown[0].style, msgbox::Exclamation);
    QCOMPARE(g.boxes.shown[0].title, QString("Attenzione"));
    QCOMPARE(g.c.Label5->Caption(), QString("Record: 1000 Anna"));
    QVERIFY(g.c.Label5->isVisible());
    QCOMPARE(g.folder.read("Record.dat"), anna);
}

void TestGame::noEndsTheProgram() {
    Game g;
    g.start();
    fixtures::playUpTo(*g.form, 10);
    g.answer(0, false);  // wrong: no points, no record
    g.next();
    QVERIFY(!QApplication::activeModalWidget());
    g.boxes.answers = {msgbox::No};
    g.next();
    QCOMPARE(g.exits, 1);
}

void TestGame::setOutsideRotationDoesNothingOnYes() {
    Game g;
    // A set number outside the rotation, whose file happens to exist.
    g.folder.write("Record.dat", "Record: 0\r\n\r\n-2 \r\n");
    g.folder.write("D-1.dat", fixtures::questionSet("uno", kSolutions1));
    g.start();
    fixtures::playUpTo(*g.form, 10);
    g.answer(0, false);  // wrong
    g.boxes.answers = {msgbox::Yes};
    fixtures::click(g.c.Label4);  // ends the game (0 points, no dialog)
    fixtures::click(g.c.Label4);  // the prompt
    QCOMPARE(g.form->engine().Punteggio(), 0);
    QCOMPARE(g.form->engine().DomandaCorrente(), 0);
    QCOMPARE(g.c.lblTitolo->Caption(), QString());
    fixtures::click(g.c.Label4);  // question 1 of the set already loaded
    QCOMPARE(g.c.lblTitolo->Caption(), QString("Domanda 1"));
    QCOMPARE(g.c.lblDomanda->Caption(), QString("uno domanda 1"));
}

void TestGame::missingNextSetShowsPreviousQuestions() {
    Game g;
    QFile::remove(g.folder.file("D2.dat"));
    g.start();
    fixtures::playUpTo(*g.form, 10);
    g.answer(0, false);  // wrong
    g.boxes.answers = {msgbox::Yes};
    fixtures::click(g.c.Label4);
    fixtures::click(g.c.Label4);
    QCOMPARE(g.form->engine().SerieCorrente(), 2);
    QCOMPARE(g.c.lblDomanda->Caption(), QString("uno domanda 1"));
}

void TestGame::dialogAsDefined() {
    Game g;
    g.start();
    Dialog d(g.form.get());
    d.show();
    QCoreApplication::processEvents();
    QVERIFY(d.isVisible());
    QCOMPARE(d.windowTitle(), QString("Nuovo record"));
    QCOMPARE(d.size(), QSize(402, 238));
    QCOMPARE(d.geometry().topLeft(), QPoint(184, 250));
    QCOMPARE(d.Text1->geometry(), QRect(36, 136, 333, 41));
    QCOMPARE(d.OKButton->geometry(), QRect(282, 192, 101, 33));
    QVERIFY(!d.OKButton->isDefault() && !d.OKButton->autoDefault());
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.Text1));
    QCOMPARE(d.Text1->text(), QString());
    QCOMPARE(d.Text1->palette().color(QPalette::Base), QColor(255, 192, 128));
    QCOMPARE(d.Text1->palette().color(QPalette::Text), QColor(255, 0, 0));
    QCOMPARE(d.Text1->font().bold(), true);
    QCOMPARE(d.Label2->Caption(), QString("Complimenti!!!"));
    QCOMPARE(d.Label2->Left(), 1230.0f);  // sized to its text from its left edge
    QCOMPARE(d.Label2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QCOMPARE(d.Label1->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QCOMPARE(d.Label1->FontSize(), 14.25f);
    QCOMPARE(d.windowIcon().cacheKey(), g.form->windowIcon().cacheKey());
    // Enter in the name does not press OK.
    QTest::keyClick(d.Text1, Qt::Key_Return);
    QVERIFY(d.isVisible());
}

void TestGame::keyboardPlaysLikeTheMouse() {
    Game g;
    g.start();
    Form1& f = *g.form;
    const Form1Controls& c = g.c;
    QTest::keyClick(&f, Qt::Key_2);  // question 1: the right answer is 2
    QCOMPARE(g.form->engine().Punteggio(), 100);
    QVERIFY(c.Image6->isVisible());
    QVERIFY(c.Picture1->isVisible());
    QTest::keyClick(&f, Qt::Key_1);  // the panel is open: no second answer
    QCOMPARE(g.form->engine().Punteggio(), 100);
    QVERIFY(c.Image6->isVisible());
    QTest::keyClick(&f, Qt::Key_Return);  // continue
    QCOMPARE(c.lblTitolo->Caption(), QString("Domanda 2"));
    QTest::keyClick(&f, Qt::Key_Space);  // no panel: nothing happens
    QCOMPARE(c.lblTitolo->Caption(), QString("Domanda 2"));
    // With Ctrl or Alt a number is a shortcut, not an answer.
    QTest::keyClick(&f, Qt::Key_1, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_2, Qt::AltModifier);
    QVERIFY(!c.Picture1->isVisible());
    QCOMPARE(g.form->engine().DomandaCorrente(), 2);
    QCOMPARE(g.sound.played.size(), 1);
    QTest::keyClick(&f, Qt::Key_3, Qt::KeypadModifier);  // keypad 3: wrong for question 2
    QCOMPARE(g.form->engine().Punteggio(), 100);
    QVERIFY(c.Image5->isVisible());
    QTest::keyClick(&f, Qt::Key_Space);
    QCOMPARE(c.lblTitolo->Caption(), QString("Domanda 3"));
    QVERIFY(g.sound.played.filter("Si.wav").size() == 1 &&
            g.sound.played.filter("No.wav").size() == 1);
}

void TestGame::lineBreaksInTheNameDoNotSplitTheRecord() {
    Game g;
    g.start();
    fixtures::playUpTo(*g.form, 10);
    g.answer(kSolutions1[9] - 1, false);
    QTimer::singleShot(50, [] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(d);
        d->Text1->setText(QString("Anna") + QChar(13) + QChar(10) + "Rossi");
        d->OKButton_Click();
    });
    g.next();
    const QByteArray record = g.folder.read("Record.dat");
    QCOMPARE(record.count("\r\n"), 3);
    QVERIFY(record.startsWith("Record: 100 Anna"));
}

namespace {
QKeyEvent keyPress(int key, bool autoRepeat) {
    const QString text = key == Qt::Key_Return   ? QString("\r")
                         : key == Qt::Key_Escape ? QString(QChar(27))
                                                 : QString();
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
}
void send(QWidget* target, int key, bool autoRepeat = false) {
    QKeyEvent press = keyPress(key, autoRepeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, press.text(), autoRepeat);
    QApplication::sendEvent(target, &release);
}
}  // namespace

void TestGame::escapeNeverThrowsTheRecordAway() {
    // OK is neither the default nor the cancel button: Esc does nothing, and only a real
    // press of Enter on the focused OK button saves (a held Enter repeating does not).
    Game g;
    g.start();
    for (int q = 0; q < 10; ++q) {
        g.answer(kSolutions1[q] - 1, false);
        if (q < 9) g.next();
    }
    QStringList seen;
    QTimer::singleShot(20, [&] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!d) return;
        QTest::keyClicks(d->Text1, "Anna");
        send(d->Text1, Qt::Key_Escape);
        seen << (d->isVisible() ? "open after Esc" : "closed by Esc");
        send(d->Text1, Qt::Key_Return);
        seen << (d->isVisible() ? "open after Enter in the name" : "closed by Enter in the name");
        d->OKButton->setFocus();
        send(d->OKButton, Qt::Key_Return, true);
        seen << (d->isVisible() ? "open after a repeated Enter" : "closed by a repeated Enter");
        send(d->OKButton, Qt::Key_Return);
        seen << (d->isVisible() ? "open after Enter on OK" : "closed by Enter on OK");
    });
    g.next();
    QCOMPARE(seen, QStringList({"open after Esc", "open after Enter in the name",
                                "open after a repeated Enter", "closed by Enter on OK"}));
    QCOMPARE(g.c.Label5->Caption(), QString("Record: 1000 Anna"));
    QVERIFY(g.folder.read("Record.dat").startsWith("Record: 1000 Anna\r\n1000\r\n"));
}

void TestGame::heldEnterDoesNotRunIntoTheNextGame() {
    Game g;
    g.start();
    fixtures::playUpTo(*g.form, 10);
    g.answer(0, false);
    // A held key repeating acts on nothing; the first press moves on to the verdict.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) send(g.form.get(), key, true);
    QCOMPARE(g.form->engine().DomandaCorrente(), 10);
    send(g.form.get(), Qt::Key_Return);
    QCOMPARE(g.form->engine().DomandaCorrente(), 11);
    for (int i = 0; i < 5; ++i) send(g.form.get(), Qt::Key_Return, true);
    QVERIFY(g.boxes.shown.isEmpty());
    QCOMPARE(g.form->engine().DomandaCorrente(), 11);
    // Nor does a repeated digit answer the next question.
    g.boxes.answers = {msgbox::Yes};
    send(g.form.get(), Qt::Key_Return);
    QCOMPARE(g.boxes.shown.size(), 1);
    QCOMPARE(g.form->engine().DomandaCorrente(), 1);
    send(g.form.get(), Qt::Key_2, true);
    QVERIFY(!g.c.Picture1->isVisible());
}

void TestGame::doubleClickOnTheArrowIsOneClick() {
    Game g;
    g.start();
    fixtures::playUpTo(*g.form, 10);
    g.answer(0, false);
    const QPoint at = g.c.Label4->mapTo(g.form.get(), g.c.Label4->rect().center());
    QTest::mouseDClick(g.form->windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(g.form->engine().DomandaCorrente(), 11);  // the verdict, not the prompt over it
    QVERIFY(g.boxes.shown.isEmpty());
    QVERIFY(g.c.Picture1->isVisible());
    // The same on an answer: one answer, one sound.
    g.boxes.answers = {msgbox::Yes};
    g.next();
    QCOMPARE(g.form->engine().DomandaCorrente(), 1);
    g.sound.played.clear();
    QTest::mouseDClick(g.form->windowHandle(), Qt::LeftButton, {},
                       g.c.Label1[1]->mapTo(g.form.get(), g.c.Label1[1]->rect().center()));
    QCOMPARE(g.sound.played.filter("Si.wav").size() + g.sound.played.filter("No.wav").size(), 1);
}

QTEST_MAIN(TestGame)
#include "test_game.moc"
