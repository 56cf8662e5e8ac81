// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/MachineSeam.h"

// Reads machine facts from the running system's files and environment.
class TSystemMachine : public IMachineSeam {
public:
  QString machineId() override;
  QString userName() override;
};
