// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Facts about this machine and user.
#include <QString>

class IMachineSeam {
public:
  virtual ~IMachineSeam() = default;
  // The machine's stable id (the contents of /etc/machine-id); empty when unknown.
  virtual QString machineId() = 0;
  virtual QString userName() = 0;
};
