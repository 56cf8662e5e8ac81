// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starts the program: the application object, the desktop seams and the main window.
int RunKestrel(int argc, char* argv[]);
