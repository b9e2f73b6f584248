// SPDX-FileCopyrightText: 2026 The Stellaro developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Stellaro: the quiz on the Gospel.
#include "app/startup.h"

int main(int argc, char** argv) { return runProgram(argc, argv); }
