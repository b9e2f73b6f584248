// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls and menus, named as the program has always named them.
// Only the window's own sources see them; tests find them by their object names.
#pragma once

#include <array>

#include "quiz/questionset.h"
#include "ui/common/twipscontrols.h"

class QAction;
class QMenu;

struct Form1Controls {
    TwipsControl<QWidget>* client = nullptr;  // the window's own background
    PictureBox* Picture1 = nullptr;
    CaptionLabel* Label4 = nullptr;
    CaptionLabel* Label3 = nullptr;
    PictureImage* Image6 = nullptr;
    PictureImage* Image5 = nullptr;
    PictureImage* Image4 = nullptr;
    PictureImage* Image3 = nullptr;
    CaptionLabel* Label5 = nullptr;
    PictureImage* Image1 = nullptr;
    CaptionLabel* Label2 = nullptr;
    PictureImage* PicOff = nullptr;
    PictureImage* PicOn = nullptr;
    std::array<CaptionLabel*, kAnswers> Label1{};
    std::array<PictureImage*, kAnswers> Pulsante1{};
    CaptionLabel* lblTitolo = nullptr;
    CaptionLabel* lblDomanda = nullptr;
    PictureImage* Image2 = nullptr;
    RoundedShape* Shape1 = nullptr;
    RoundedShape* Shape2 = nullptr;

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
