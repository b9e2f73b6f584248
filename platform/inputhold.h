// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the player's input to the program's windows and hands it on afterwards, in the
// order it came, once the handler that started the hold has returned to the event loop:
// as if the program had not looked at its input until then. A window's close request is
// never held.
#pragma once

// While one lives, input is held. Holds may nest.
class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
};
