// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A monkey plays the main window: ten thousand random clicks, double clicks, right
// clicks, pointer moves and game keys from a seeded generator, game after game, always
// answering Yes to the continue prompt and answering the new record dialog. After every
// event the game must be in a sound state; after every single event it must have done
// exactly what the control under the pointer (or the key) asks for.
//
// The seed is printed; STELLARO_MONKEY_SEED=<n> replays one run, STELLARO_MONKEY_TRACE=1
// prints every event as it is sent (for a run that crashes).
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>
#include <cstdio>

#include "gui/fonts.h"
#include "platform/messagebox.h"
#include "quiz/recordfile.h"
#include "quiz/rules.h"
#include "support/fakes.h"
#include "support/form1play.h"
#include "support/quizfixtures.h"
#include "ui/main/form1.h"
#include "ui/record/dialog.h"

namespace {
// Events sent for each seed.
constexpr int kEvents = 10000;
constexpr int kSets = 4;
// Each tag names its question set; the expected question and explanation captions are built from
// it.
const std::array<QString, kSets> kTags = {"uno", "due", "tre", "quattro"};
// Each value is the right choice, 1 to 3, for questions 1 to 10 of a set; for example set 1,
// question 1 is answered right by the second text, the second button or key 2.
const std::array<std::array<int, 10>, kSets> kSolutions = {{
    {2, 1, 3, 3, 2, 1, 1, 2, 3, 2},
    {1, 3, 2, 2, 3, 1, 3, 1, 2, 3},
    {3, 3, 1, 2, 1, 2, 3, 3, 1, 1},
    {1, 2, 3, 1, 2, 3, 1, 2, 3, 1},
}};

enum class Kind { Click, DoubleClick, RightClick, Move, Key };

// What a single event must do to the game.
enum class Effect { Nothing, Answer, Advance };

// A snapshot of the engine's question, score and set, and whether the answer panel (Picture1) is
// shown.
struct State {
    int domanda, punteggio, serie;
    bool panel;
};

class Monkey {
public:
    // The dialog draws from its own generator, so however many draws a dialog makes, the stream of
    // events depends on the seed alone; the seed is mixed with a constant so the two streams
    // differ.
    explicit Monkey(quint32 seed) : seed_(seed), rng_(seed), dialogRng_(seed ^ 0x9e3779b9u) {
        // Writes D1.dat to D4.dat, one file per set, into the fake folder.
        for (int s = 0; s < kSets; ++s)
            env_.folder.write(QString("D%1.dat").arg(s + 1),
                              fixtures::questionSet(kTags[s], kSolutions[s]));
        // Every message box the game opens is answered by messageBox().
        env_.boxes.answer = [this](const QString& text, msgbox::Style style, const QString& title) {
            return messageBox(text, style, title);
        };
        // The controls are looked up right after construction, then Form_Load runs before the form
        // is shown.
        form_ = std::make_unique<Form1>(env_.services());
        c_ = fixtures::controlsOf(*form_);
        form_->Form_Load();
        form_->show();
        // The dialog opens modally inside a click: a timer answers it from its event loop.
        poller_.setInterval(5);
        QObject::connect(&poller_, &QTimer::timeout, [this] { answerModal(); });
        poller_.start();
    }

    Form1& form() { return *form_; }

    // Sends one random event; returns false (the reason is in report()) when the game went wrong.
    bool step(int n) {
        Form1& f = *form_;
        const Form1Controls& c = c_;
        const State before = state();
        const qsizetype soundsBefore = env_.sound.played.size();
        const int gamesBefore = games_, dialogsBefore = dialogs_;
        Kind kind;
        QPoint at;
        int key = 0;
        // From r in 0 to 99: 30 answer clicks, 15 on the arrow, 17 on the client area, 5 double
        // clicks, 4 right clicks, 22 moves and 7 keys in each hundred.
        const int r = int(rng_.bounded(100));
        if (r < 30) {  // on an answer: its text or its button
            const int i = int(rng_.bounded(3));
            kind = Kind::Click;
            // Half of the answer clicks hit the text, half the button.
            at = pointIn(rng_.bounded(2) ? static_cast<QWidget*>(c.Label1[i]) : c.Pulsante1[i]);
        } else if (r < 45) {  // on the continue arrow, open panel or not
            kind = Kind::Click;
            at = pointIn(c.Label4);
        } else if (r < 62) {
            kind = Kind::Click;
            at = pointIn(c.client);
        } else if (r < 67) {
            kind = Kind::DoubleClick;
            at = pointIn(rng_.bounded(2) ? c.client
                                         : static_cast<QWidget*>(c.Label1[rng_.bounded(3)]));
        } else if (r < 71) {
            kind = Kind::RightClick;
            at = pointIn(c.client);
        } else if (r < 93) {
            kind = Kind::Move;
            // Three moves in four go to the client area, one in four to an answer button.
            at = pointIn(rng_.bounded(4) ? c.client
                                         : static_cast<QWidget*>(c.Pulsante1[rng_.bounded(3)]));
        } else {
            static const int keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_Return,
                                       Qt::Key_Space};
            kind = Kind::Key;
            key = keys[rng_.bounded(5)];
        }

        // What the event must do, from the control under the pointer and the game's rules.
        Effect effect = Effect::Nothing;
        int answer = -1;
        // The deepest visible child under the point decides the expected effect; keys have no
        // target.
        QWidget* target = kind == Kind::Key ? nullptr : f.childAt(at);
        if (kind == Kind::Click) {
            for (int i = 0; i < 3; ++i)
                if (target == c.Label1[i] || target == c.Pulsante1[i]) answer = i;
            // The arrow advances only while the panel is open.
            if (target == c.Label4 && before.panel) effect = Effect::Advance;
        } else if (kind == Kind::Key) {
            // Keys 1 to 3 give answers 0 to 2; Return and Space advance only with the panel open,
            // and a digit with the panel open does nothing.
            if (key >= Qt::Key_1 && key <= Qt::Key_3)
                answer = key - Qt::Key_1;
            else if (before.panel)
                effect = Effect::Advance;
        }
        // An answer counts only with the panel closed and a question (1 to 10) on show.
        if (answer >= 0 && !before.panel && before.domanda >= 1 && before.domanda <= 10)
            effect = Effect::Answer;

        const QString what = describe(n, kind, at, key, target);
        log_.append(what);
        // Only the last 40 events are kept for the report.
        if (log_.size() > 40) log_.removeFirst();
        if (trace_) std::fprintf(stderr, "%s\n", qPrintable(what));  // unlimited, unlike qInfo

        switch (kind) {
            case Kind::Click:
                QTest::mouseClick(f.windowHandle(), Qt::LeftButton, {}, at);
                break;
            case Kind::DoubleClick:
                QTest::mouseDClick(f.windowHandle(), Qt::LeftButton, {}, at);
                break;
            case Kind::RightClick:
                QTest::mouseClick(f.windowHandle(), Qt::RightButton, {}, at);
                break;
            case Kind::Move:
                QTest::mouseMove(f.windowHandle(), at);
                break;
            case Kind::Key:
                QTest::keyClick(&f, Qt::Key(key));
                break;
        }
        ++events_;

        // Answers are heard: every Si or No is one answer given.
        int right = 0, wrong = 0;
        // Counts the right (Si) and wrong (No) sounds played during this event only.
        for (qsizetype k = soundsBefore; k < env_.sound.played.size(); ++k) {
            if (env_.sound.played[k].endsWith("/Si.wav")) ++right;
            if (env_.sound.played[k].endsWith("/No.wav")) ++wrong;
        }
        answers_ += right + wrong;
        rightInGame_ += right;
        answersInGame_ += right + wrong;
        if (right + wrong > 1) return fail("one event gave more than one answer");

        // Problems seen by messageBox() and answerModal() during the event fail it here.
        if (!errors_.isEmpty()) return fail(errors_.join("; "));
        if (!invariantsHold()) return false;
        // A double click is two clicks in one, so the expected single effect does not apply.
        if (kind == Kind::DoubleClick) return true;  // two clicks in one: only the invariants

        const State after = state();
        // The continue prompt increments games_, which must grow by one exactly when advancing
        // from the verdict (question 11).
        if (games_ != gamesBefore + (effect == Effect::Advance && before.domanda == 11 ? 1 : 0))
            return fail("continue prompt shown when it should not, or not shown when it should");
        // The record dialog may open only when advancing from question 10 to the verdict.
        if (dialogs_ != dialogsBefore && !(effect == Effect::Advance && before.domanda == 10))
            return fail("record dialog outside the end of a game");
        switch (effect) {
            case Effect::Nothing:
                if (right + wrong != 0 || after.domanda != before.domanda ||
                    after.punteggio != before.punteggio || after.panel != before.panel)
                    return fail("the event changed the game though it should do nothing");
                break;
            case Effect::Answer: {
                // answer is 0-based and the solutions are 1-based; for example set 1, question 3
                // has solution 3, which is answer 2.
                const bool correct = kSolutions[before.serie - 1][before.domanda - 1] == answer + 1;
                if (right != int(correct) || wrong != int(!correct))
                    return fail("wrong sound for the answer");
                if (after.punteggio != before.punteggio + (correct ? 100 : 0))
                    return fail("score not as the answer");
                if (!after.panel || after.domanda != before.domanda)
                    return fail("answer did not open the panel");
                // Image6 must show for a right answer and Image5 for a wrong one.
                if (c.Image6->isVisible() != correct || c.Image5->isVisible() == correct)
                    return fail("right/wrong picture not as the answer");
                if (c.Label3->Caption() !=
                    QString("%1 spiegazione %2").arg(kTags[before.serie - 1]).arg(before.domanda))
                    return fail("panel shows another explanation");
                if (c.Label2->Caption() != scoreCaption(after.punteggio))
                    return fail("score label not updated");
                break;
            }
            case Effect::Advance:
                if (right + wrong != 0) return fail("continuing gave an answer");
                if (before.domanda <= 9) {
                    if (after.domanda != before.domanda + 1 || after.panel)
                        return fail("did not go to the next question");
                } else if (before.domanda == 10) {
                    if (after.domanda != 11 || !after.panel)
                        return fail("no verdict after question 10");
                    if (c.Label3->Caption() != verdict(after.punteggio))
                        return fail("verdict not for the score");
                } else {
                    // The sets follow in a ring: after set 4 comes set 1, after set 2 comes set 3.
                    const int serie = before.serie % kSets + 1;
                    if (after.domanda != 1 || after.punteggio != 0 || after.panel ||
                        after.serie != serie)
                        return fail("Yes did not start the next set");
                    // Label5's Tag carries the record, and the label shows only once a record
                    // above zero exists.
                    if (c.Label5->Tag.toInt() != record_ || c.Label5->isVisible() != (record_ > 0))
                        return fail("the new game does not show the record kept");
                }
                break;
        }
        return true;
    }

    bool invariantsHold() {
        Form1& f = *form_;
        const Form1Controls& c = c_;
        const int p = form_->engine().Punteggio();
        // The score moves in steps of 100 across ten questions, so it stays within 0 to 1000.
        if (p < 0 || p > 1000 || p % 100 != 0) return fail(QString("score %1").arg(p));
        if (f.engine().DomandaCorrente() < 0 || f.engine().DomandaCorrente() > 11)
            return fail(QString("question %1").arg(f.engine().DomandaCorrente()));
        if (env_.exits != 0) return fail("the program ended");
        if (!env_.web.opened.isEmpty()) return fail("a web page was opened");
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return fail("a window is left open");
        if (form_->engine().SerieCorrente() < 1 || form_->engine().SerieCorrente() > kSets)
            return fail("no question set in use");
        if (p != 100 * rightInGame_)
            return fail("score is not 100 for each right answer of this game");
        const int d = f.engine().DomandaCorrente();
        if (d >= 1 && d <= 10) {
            // Each earlier question has been answered, plus the current one when its panel is
            // open; for example question 4 with the panel open needs 4 answers.
            if (answersInGame_ != d - 1 + int(c.Picture1->isVisible()))
                return fail("answers do not match the question");
            if (c.lblTitolo->Caption() != questionTitle(d) ||
                c.lblDomanda->Caption() !=
                    QString("%1 domanda %2").arg(kTags[form_->engine().SerieCorrente() - 1]).arg(d))
                return fail("another question is on show");
        }
        // The verdict appears only after all ten answers.
        if (d == 11 && answersInGame_ != 10) return fail("verdict without ten answers");
        return true;
    }

    QString report() const {
        return QString("seed %1, event %2: %3\nlast events:\n  %4")
            .arg(seed_)
            .arg(events_)
            .arg(failure_, log_.join("\n  "));
    }

    // games_ counts the games played to the end, that is the continue prompts.
    int events_ = 0, answers_ = 0, games_ = 0, dialogs_ = 0, saved_ = 0;

private:
    State state() const {
        return {form_->engine().DomandaCorrente(), form_->engine().Punteggio(),
                form_->engine().SerieCorrente(), c_.Picture1->isVisible()};
    }

    // A random point of the widget, in the window's coordinates.
    QPoint pointIn(QWidget* w) {
        // The bound is kept at least 1 for a widget of zero size; the point is mapped into the
        // form's coordinates, which the events sent to its window take.
        const QPoint local(int(rng_.bounded(qMax(1, w->width()))),
                           int(rng_.bounded(qMax(1, w->height()))));
        return w->mapTo(form_.get(), local);
    }

    QString describe(int n, Kind kind, QPoint at, int key, QWidget* target) const {
        static const char* names[] = {"click", "double click", "right click", "move", "key"};
        QString s = QString("#%1 %2").arg(n).arg(names[int(kind)]);
        if (kind == Kind::Key)
            s += ' ' + QKeySequence(key).toString();
        else
            s += QString(" at %1,%2 on %3")
                     .arg(at.x())
                     .arg(at.y())
                     .arg(target ? target->objectName() : "nothing");
        return s + QString(" [question %1, score %2, set %3, panel %4]")
                       .arg(form_->engine().DomandaCorrente())
                       .arg(form_->engine().Punteggio())
                       .arg(form_->engine().SerieCorrente())
                       .arg(c_.Picture1->isVisible() ? "open" : "closed");
    }

    // Only the continue prompt is expected; any other message is recorded as an error and answered
    // with Ok.
    msgbox::Answer messageBox(const QString& text, msgbox::Style style, const QString&) {
        if (text != "Desideri continuare il gioco con altre domande?" ||
            style != (msgbox::Information | msgbox::YesNo)) {
            errors_ << "unexpected message: " + text;
            return msgbox::Ok;
        }
        // The game just ended: ten answers, one record dialog exactly when the score beat the
        // record.
        ++games_;
        if (answersInGame_ != 10)
            errors_ << QString("game ended after %1 answers").arg(answersInGame_);
        if (form_->engine().Punteggio() != 100 * rightInGame_)
            errors_ << "final score not 100 for each right answer";
        // Exactly one dialog when the score beat the record held at the start of the game,
        // otherwise none; for example a record of 500 with a score of 600 gives one, and a score
        // of 500 gives none.
        if (dialogsInGame_ != int(form_->engine().Punteggio() > recordAtStart_))
            errors_ << QString("%1 record dialogs for %2 points against a record of %3")
                           .arg(dialogsInGame_)
                           .arg(form_->engine().Punteggio())
                           .arg(recordAtStart_);
        // Starts the next game's counts, with the record as it stands now as the one to beat.
        answersInGame_ = rightInGame_ = dialogsInGame_ = 0;
        recordAtStart_ = record_;
        return msgbox::Yes;
    }

    void answerModal() {
        QWidget* modal = QApplication::activeModalWidget();
        // answering_ keeps a nested call from handling the same modal window a second time.
        if (!modal || answering_) return;
        answering_ = true;
        if (auto* d = qobject_cast<Dialog*>(modal)) {
            ++dialogs_;
            ++dialogsInGame_;
            const int score = form_->engine().Punteggio();
            if (form_->engine().DomandaCorrente() != 11 || answersInGame_ != 10)
                errors_ << "record dialog before the game ended";
            if (d->Label1->Caption() != newRecordMessage(score))
                errors_ << "record dialog with another message";
            // Three times in four a name is typed and OK pressed; otherwise the dialog is closed
            // without saving.
            if (dialogRng_.bounded(4)) {  // a name, then OK
                QString name;
                // A name of 0 to 23 characters, each a lowercase letter four times in five and
                // otherwise a space.
                for (int k = int(dialogRng_.bounded(24)); k > 0; --k)
                    name += QChar(dialogRng_.bounded(5) ? 'a' + int(dialogRng_.bounded(26)) : ' ');
                QTest::keyClicks(d->Text1, name);
                QTest::mouseClick(d->OKButton, Qt::LeftButton);
                ++saved_;
                // Only OK sets the record; closing the dialog keeps the old one.
                record_ = score;
                if (!c_.Label5->isVisible() ||
                    c_.Label5->Caption() != newRecordCaption(score, name))
                    errors_ << "record label not updated by OK";
            } else {
                d->close();
            }
            // A dialog still open is closed, so invariantsHold() does not also fail on a left-open
            // window.
            if (d->isVisible()) {
                errors_ << "record dialog stayed open";
                d->reject();
            }
        } else {
            errors_ << QString("unexpected modal window %1").arg(modal->metaObject()->className());
            modal->close();
        }
        answering_ = false;
    }

    // Keeps the reason for report() and returns false, so callers can return it directly.
    bool fail(const QString& why) {
        failure_ = why;
        return false;
    }

    quint32 seed_;
    QRandomGenerator rng_, dialogRng_;
    TestServices env_;
    std::unique_ptr<Form1> form_;
    Form1Controls c_;  // its controls, found by their names
    QTimer poller_;
    int answersInGame_ = 0, rightInGame_ = 0, dialogsInGame_ = 0;
    int record_ = 0, recordAtStart_ = 0;  // the record kept, and the one the game in play must beat
    bool answering_ = false;
    // The variable only needs to be set; its value is not read.
    const bool trace_ = qEnvironmentVariableIsSet("STELLARO_MONKEY_TRACE");
    QStringList errors_, log_;
    QString failure_;
};
}  // namespace

class TestMonkey : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Installs font substitutes for the whole run, before any form is built.
    void initTestCase() { installFontSubstitutes(); }
    void randomPlay_data();
    void randomPlay();
};

void TestMonkey::randomPlay_data() {
    QTest::addColumn<quint32>("seed");
    bool ok = false;
    // ok stays false when the variable is unset or not a number, and the default seeds are used
    // instead.
    const quint32 fromEnv = qEnvironmentVariable("STELLARO_MONKEY_SEED").toUInt(&ok);
    if (ok) {
        QTest::newRow("STELLARO_MONKEY_SEED") << fromEnv;
        return;
    }
    QTest::newRow("seed 20240501") << quint32(20240501);
    QTest::newRow("seed 7") << quint32(7);
}

void TestMonkey::randomPlay() {
    QFETCH(quint32, seed);
    qInfo("monkey seed %u (STELLARO_MONKEY_SEED=%u repeats this run)", seed, seed);
    Monkey m(seed);
    QVERIFY(QTest::qWaitForWindowExposed(&m.form()));
    // Stops at the first failing event, with the seed, the reason and the recent events.
    for (int n = 1; n <= kEvents; ++n)
        if (!m.step(n)) QFAIL(qPrintable(m.report()));
    qInfo("seed %u: %d events, %d answers, %d games, %d record dialogs (%d saved)", seed, m.events_,
          m.answers_, m.games_, m.dialogs_, m.saved_);
    // Enough play that the games, the prompt and the dialog were really reached.
    QVERIFY2(m.games_ >= 5, qPrintable(QString("only %1 games").arg(m.games_)));
    // The record dialog opens only when a score beats the record, so a run with none has not
    // tested it.
    QVERIFY2(m.dialogs_ >= 1, "no record dialog in the whole run");
}

QTEST_MAIN(TestMonkey)
#include "test_monkey.moc"
