// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/form1.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenuBar>

#include "gui/form1geometry.h"
#include "platform/messagebox.h"
#include "platform/sound.h"
#include "platform/webopener.h"
#include "ui/about/frmabout.h"
#include "ui/common/pictures.h"
#include "ui/main/form1controls.h"
#include "ui/record/dialog.h"

namespace {
QuizFiles filesOf(const Folders& folders) {
    return {folders.dataFolder(), [&folders] { return folders.recordPaths().read; },
            [&folders] { return folders.recordPaths().write; }};
}
}  // namespace

Form1::Form1(const Services& services)
    : services_(services),
      engine_(filesOf(services.folders)),
      ui_(std::make_unique<Form1Controls>()) {
    setObjectName("Form1");
    setWindowTitle("Stellaro");
    setWindowIcon(applicationIcon());
    setFocusPolicy(Qt::StrongFocus);
    buildControls();
    buildMenus();
    designClient_ = QSize(form1geometry::kClientWidthPx,
                          form1geometry::kClientHeightPx + menuBar()->sizeHint().height());
    resize(designClient_);
    // Creation hook: the platform set-up a Windows build does here (a system library,
    // the common controls) has no counterpart on the other systems.
}

Form1::~Form1() = default;  // unload hook: nothing to release on this platform

void Form1::play(const QString& file) { services_.sound.play(engine_.dataFile(file)); }

// ---- The load sequence ----

void Form1::Form_Load() {
    AzzeraEvidenziazioni();
    engine_.load();
    showRecord();
    setCustomPointer();
    NuovaDomanda();
}

void Form1::showRecord() {
    const RecordShown& record = engine_.record();
    ui_->Label5->setCaption(record.caption);
    ui_->Label5->Tag = record.tag;
    ui_->Label5->setVisible(record.visible);
}

void Form1::setCustomPointer() {
    // A pointer that cannot be loaded leaves the default one.
    const std::optional<QCursor> hand = loadPointer(engine_.dataFile(QStringLiteral("Indica.ico")));
    QList<QWidget*> targets = {ui_->Label4};
    for (int i = 0; i < kAnswers; ++i) targets << ui_->Label1[i] << ui_->Pulsante1[i];
    for (QWidget* t : targets) {
        if (hand)
            t->setCursor(*hand);
        else
            t->unsetCursor();
    }
}

// ---- Questions ----

void Form1::NuovaDomanda() {
    const NextStep next = engine_.nextQuestion();
    if (const auto* over = std::get_if<GameOver>(&next))
        endOfGame(*over);
    else
        showQuestion(std::get<QuestionShown>(next));
}

void Form1::showQuestion(const QuestionShown& question) {
    if (!ui_->Shape1->isVisible()) ui_->Shape1->show();
    if (!ui_->Shape2->isVisible()) ui_->Shape2->show();
    ui_->lblDomanda->setFontSize(form1geometry::kQuestionPointSize);
    ui_->lblTitolo->setCaption(question.title);
    ui_->lblDomanda->setCaption(question.text);
    for (int i = 0; i < kAnswers; ++i) {
        ui_->Label1[i]->setCaption(question.answers[i]);
        ui_->Label1[i]->setFontSize(static_cast<float>(question.styles[i].pointSize));
        ui_->Label1[i]->setTop(ui_->Pulsante1[i]->Top() +
                               static_cast<float>(question.styles[i].topOffset));
    }
    describeAnswers();
    ui_->Picture1->hide();
}

void Form1::describeAnswers() {
    for (int i = 0; i < kAnswers; ++i)
        ui_->Pulsante1[i]->setAccessibleName(ui_->Label1[i]->accessibleName());
}

void Form1::describePanel() {
    ui_->Picture1->setAccessibleName(ui_->Label3->accessibleName());
    ui_->Picture1->setAccessibleDescription(
        ui_->Image6->isVisibleTo(ui_->client)   ? ui_->Image6->accessibleName()
        : ui_->Image5->isVisibleTo(ui_->client) ? ui_->Image5->accessibleName()
                                                : QString());
    QAccessibleEvent event(ui_->Picture1, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

// ---- Answers ----

void Form1::Label1_Click(int index) {
    const std::optional<AnswerJudged> judged = engine_.answer(index);
    if (!judged) return;  // no question open
    (judged->right ? ui_->Image5 : ui_->Image6)->hide();
    (judged->right ? ui_->Image6 : ui_->Image5)->show();
    play(judged->sound);
    ui_->Label2->setCaption(judged->scoreCaption);
    ui_->Label3->setCaption(judged->explanation);
    if (judged->explanationPoints)
        ui_->Label3->setFontSize(static_cast<float>(*judged->explanationPoints));
    ui_->Picture1->setPicture(ui_->Image3);
    describePanel();
    ui_->Picture1->show();
    ui_->Picture1->raise();
}

void Form1::Pulsante1_Click(int index) { Label1_Click(index); }

// ---- End of game and continue ----

void Form1::endOfGame(const GameOver& over) {
    ui_->Shape1->hide();
    ui_->Shape2->hide();
    ui_->lblTitolo->setCaption(QString());
    ui_->lblDomanda->setCaption(QString());
    ui_->Label3->setFontSize(20);
    ui_->Label3->setCaption(over.verdict);
    describePanel();
    if (over.newRecord) askForTheRecordName(over.recordMessage);
    if (over.recordBeatenMeanwhile) {
        showRecord();
        reportRecordBeatenMeanwhile(this);
    }
}

void Form1::reportRecordBeatenMeanwhile(QWidget* parent) {
    services_.boxes.show(
        "Nel frattempo un altro giocatore ha battuto il record: il tuo punteggio non lo "
        "supera più.",
        msgbox::Exclamation, "Attenzione", parent);
}

void Form1::askForTheRecordName(const QString& message) {
    Dialog dialog(this);
    dialog.Label1->setCaption(message);
    dialog.onOK = [this, &dialog](const QString& name) {
        const RecordSave saved = engine_.saveRecord(name);
        showRecord();
        if (saved == RecordSave::BeatenMeanwhile) reportRecordBeatenMeanwhile(&dialog);
        // The record stays on show for this run; the player must know it was not kept.
        if (saved == RecordSave::NotKept)
            services_.boxes.show("Non è stato possibile salvare il record.", msgbox::Exclamation,
                                 "Attenzione", &dialog);
    };
    dialog.exec();
}

void Form1::Label4_Click() {
    ui_->Image5->hide();
    ui_->Image6->hide();
    if (engine_.proceed() == Proceed::NextQuestion) {
        NuovaDomanda();
        return;
    }
    const msgbox::Answer answer =
        services_.boxes.show("Desideri continuare il gioco con altre domande?",
                             msgbox::Information | msgbox::YesNo, "Continuare?", this);
    if (answer == msgbox::No) {
        services_.endProgram();
        return;
    }
    if (engine_.continueGame()) Form_Load();
}

// ---- Hover feedback ----

void Form1::answerHover(int k) {
    for (int i = 0; i < kAnswers; ++i) {
        if (i == k) {
            if (ui_->Pulsante1[i]->Tag.isEmpty()) {
                ui_->Pulsante1[i]->setPicture(ui_->PicOn->Picture());
                ui_->Pulsante1[i]->Tag = "1";
                play("Click1.wav");
            }
        } else if (ui_->Pulsante1[i]->Tag == "1") {
            ui_->Pulsante1[i]->setPicture(ui_->PicOff->Picture());
            ui_->Pulsante1[i]->Tag.clear();
        }
    }
}

void Form1::Label1_MouseMove(int index) { answerHover(index); }
void Form1::Pulsante1_MouseMove(int index) { answerHover(index); }

void Form1::Label4_MouseMove() {
    if (!ui_->Label4->Tag.isEmpty()) return;
    ui_->Label4->Tag = "1";
    // Decoded before the click sounds, so that the lit arrow shows as soon as it has.
    const QPixmap lit = ui_->Image4->Picture();
    play("Click2.wav");
    ui_->Picture1->setPicture(ui_->Image4, lit);
}

void Form1::AzzeraEvidenziazioni() {
    for (PictureImage* button : ui_->Pulsante1) {
        button->setPicture(ui_->PicOff->Picture());
        button->Tag.clear();
    }
    if (ui_->Label4->Tag == "1") {
        ui_->Picture1->setPicture(ui_->Image3);
        ui_->Label4->Tag.clear();
    }
}

void Form1::Form_MouseMove() { AzzeraEvidenziazioni(); }
void Form1::Label3_MouseMove() { AzzeraEvidenziazioni(); }
void Form1::Picture1_MouseMove() { AzzeraEvidenziazioni(); }

// ---- Menus ----

void Form1::mnuEsci_Click() { services_.endProgram(); }

// Closing the window ends the program at once, as Esci does, also in the middle of a
// sound, whose wait would otherwise keep the program running until the sound is over.
void Form1::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) services_.endProgram();
}

void Form1::mnuInviaDomanda_Click() { services_.web.open(makerPage("/invia-nuova-domanda.html")); }

void Form1::mnuFaiDonazione_Click() { services_.web.open(makerPage("/donazioni--donation.html")); }

void Form1::mnuAggiornamenti_Click() { services_.web.open(makerPage("/stellaro.html")); }

void Form1::mnuInformazioni_Click() { frmAbout::open(this, services_); }

// ---- Keyboard ----

// Keys 1, 2 and 3 answer like a click on that answer; Enter or Space on the open panel
// acts as its continue arrow. They obey the same rules as the mouse.
void Form1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool answerKey = key >= Qt::Key_1 && key < Qt::Key_1 + kAnswers &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool continueKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (!answerKey && !continueKey) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key repeating is not a new press: a held Enter must not run from the
    // verdict into the prompt and a new game.
    if (event->isAutoRepeat()) return;
    if (answerKey && !ui_->Picture1->isVisible()) Label1_Click(key - Qt::Key_1);
    if (continueKey && ui_->Picture1->isVisible()) Label4_Click();
}
