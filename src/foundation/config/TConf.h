// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main configuration store: a TMConf that also names the application-data folder.
#include "foundation/config/TMConf.h"

class TConf : public TMConf {
public:
  using TMConf::TMConf;
  // The application-data folder, without a trailing separator.
  static QString GetAppData();
};
