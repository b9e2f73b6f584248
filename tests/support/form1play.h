// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a test reaches it: its controls found by their object names, clicks
// on them as the player makes them, and playing on through the window to a point of a game.
#pragma once

#include <QWidget>

#include "ui/main/form1.h"
#include "ui/main/form1controls.h"

namespace fixtures {
// The window's controls and menus, each found by its object name; a name that is not
// found ends the test.
Form1Controls controlsOf(const Form1& form);

// A click on a control: the left button pressed and released in its middle.
void click(QWidget* control);
// Lays the window out as a change of its size does, also while it is not on screen.
void layOut(Form1& form);
// The menu item `name` of the window chosen.
void choose(const Form1& form, const char* name);

// Plays on through the window from the question on show until question n is on show:
// each question on the way is answered wrong, so the score stays as it is, and left by
// the continue arrow.
void playUpTo(Form1& form, int n);
}  // namespace fixtures
