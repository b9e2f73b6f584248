// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls and menus, named as the program has always named them.
// Only the window's own sources see them; tests find them by their object names.
#pragma once

#include <array>

#include "quiz/questionset.h"
#include "ui/common/vbcontrols.h"

class QAction;
class QMenu;

struct Form1Controls {
    VbControl<QWidget>* client = nullptr;  // the window's own background
    VbPictureBox* Picture1 = nullptr;
    VbLabel* Label4 = nullptr;
    VbLabel* Label3 = nullptr;
    VbImage* Image6 = nullptr;
    VbImage* Image5 = nullptr;
    VbImage* Image4 = nullptr;
    VbImage* Image3 = nullptr;
    VbLabel* Label5 = nullptr;
    VbImage* Image1 = nullptr;
    VbLabel* Label2 = nullptr;
    VbImage* PicOff = nullptr;
    VbImage* PicOn = nullptr;
    std::array<VbLabel*, kAnswers> Label1{};
    std::array<VbImage*, kAnswers> Pulsante1{};
    VbLabel* lblTitolo = nullptr;
    VbLabel* lblDomanda = nullptr;
    VbImage* Image2 = nullptr;
    VbShape* Shape1 = nullptr;
    VbShape* Shape2 = nullptr;

    QMenu* mnuFile = nullptr;
    QMenu* mnuCollabora = nullptr;
    QMenu* mnuDonazione = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuEsci = nullptr;
    QAction* mnuInviaDomanda = nullptr;
    QAction* mnuFaiDonazione = nullptr;
    QAction* mnuAggiornamenti = nullptr;
    QAction* r0 = nullptr;
    QAction* mnuInformazioni = nullptr;
};
