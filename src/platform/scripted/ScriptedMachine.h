// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Fixed machine facts for tests.
#include "platform/MachineSeam.h"

class TScriptedMachine : public IMachineSeam {
public:
  QString machineId() override { return id; }
  QString userName() override { return user; }

  QString id = QStringLiteral("0123456789abcdef0123456789abcdef");
  QString user = QStringLiteral("tester");
};
