// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's measures that more than the window itself needs: the boxes its
// texts are laid out in (the question set checker measures texts in them) and the
// layout's constants. Twips, 15 to a pixel.
#pragma once

namespace form1geometry {

struct Box {
    float left, top, width, height;
};

// The window's outer size at start, and its least.
constexpr float kMinOuterWidth = 15500, kMinOuterHeight = 11150;
// The client area as designed, in pixels, below the menu bar.
constexpr int kClientWidthPx = 997, kClientHeightPx = 687;

// The content column (Image2) that the layout centres the question area on.
constexpr Box kColumn{6120, 0, 8145, 225};
// The question text: placed at design time, then spread over the column less an inset
// on each side.
constexpr Box kQuestion{5880, 1230, 5355, 2115};
constexpr float kQuestionInset = 450;
constexpr float kQuestionWidth = kColumn.width - 2 * kQuestionInset;
// The answer buttons, one below the other, and the answer texts on them (the text's top
// depends on its length).
constexpr Box kAnswerButton{5970, 4140, 6405, 1845};
constexpr float kAnswerButtonTops[3] = {4140, 6000, 7860};
constexpr Box kAnswerText{6510, 4530, 5355, 1095};
// Each button lies further right than the one above it; each text this far right of its button.
constexpr float kAnswerRowStep = 300, kAnswerTextOffset = 540;
// The explanation panel and, inside it, the explanation text and the continue arrow.
constexpr Box kPanel{5640, 3810, 9300, 6480};
constexpr Box kExplanation{1380, 1140, 7395, 4605};
constexpr Box kContinueArrow{8370, 5580, 915, 855};

// The font of the question, the answers and the explanations, and the question's size.
constexpr const char* kTextFont = "Comic Sans MS";
constexpr int kQuestionPointSize = 16;

}  // namespace form1geometry
