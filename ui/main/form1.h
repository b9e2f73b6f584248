// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The game's main window: the portrait, score and record on the left, the question
// area on the right, the explanation panel laid over the answers, and the menus. It is
// the view of the quiz engine: it forwards the player's clicks and keys to the engine
// and shows what the engine returns, with the sounds in their order.
#pragma once

#include <QMainWindow>
#include <memory>

#include "platform/services.h"
#include "quiz/quizengine.h"

struct Form1Controls;

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(const Services& services);
    ~Form1() override;

    // The load sequence: run once before the window is first shown, and again for every new game.
    void Form_Load();

    // The game as it stands, to read.
    const QuizEngine& engine() const { return engine_; }

    // The window's outer size (frame, title and menu included) in twips.
    float outerWidth() const;
    float outerHeight() const;
    void setOuterWidth(float twips);
    void setOuterHeight(float twips);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Handlers of the controls' events.
    void Label1_Click(int index);
    void Pulsante1_Click(int index);
    void Label4_Click();
    void Label1_MouseMove(int index);
    void Pulsante1_MouseMove(int index);
    void Label4_MouseMove();
    void Form_MouseMove();
    void Label3_MouseMove();
    void Picture1_MouseMove();
    void Form_Resize();
    void mnuEsci_Click();
    void mnuInviaDomanda_Click();
    void mnuFaiDonazione_Click();
    void mnuAggiornamenti_Click();
    void mnuInformazioni_Click();

    void AzzeraEvidenziazioni();
    void NuovaDomanda();

    // Building the controls and menus (form1controls.cpp).
    void buildControls();
    void buildMenus();
    // The view of the engine.
    void showRecord();
    void showQuestion(const QuestionShown& question);
    void endOfGame(const GameOver& over);
    void askForTheRecordName(const QString& message);
    void reportRecordBeatenMeanwhile(QWidget* parent);
    void answerHover(int k);
    void setCustomPointer();
    void play(const QString& file);
    void describePanel();
    void describeAnswers();
    // Opening with the window manager's frame (form1layout.cpp).
    QSize frameSize() const;
    QSizeF leastOuterSize() const;
    void openWithFrame();

    Services services_;
    QuizEngine engine_;
    // The controls, named as the program has always named them, and its menus.
    std::unique_ptr<Form1Controls> ui_;
    // The outer size last set, in twips, so that reading it back gives what was set.
    float setOuterWidth_ = -1, setOuterHeight_ = -1;
    int setOuterWidthPx_ = -1, setOuterHeightPx_ = -1;
    // The client area the window is designed with, and the frame the last layout counted.
    QSize designClient_;
    QSize frameAtLayout_;
    bool opening_ = true;  // until the window is first painted
};
