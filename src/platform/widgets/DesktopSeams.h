#pragma once
// Installs every desktop implementation of the seams: the program's windows, clipboard,
// file manager and the system services.
void InstallDesktopSeams();
