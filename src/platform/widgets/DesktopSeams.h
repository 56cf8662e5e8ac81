// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Installs every desktop implementation of the seams: the program's windows, clipboard,
// file manager and the system services.
void InstallDesktopSeams();
