// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/Startup.h"

// The process exit code is whatever RunKestrel returns.
int main(int argc, char* argv[]) { return RunKestrel(argc, argv); }
