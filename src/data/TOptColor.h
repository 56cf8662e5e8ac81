// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five configurable colours of data cells, shown in the options dialog. They are not
// saved: every run starts from the defaults, and changes apply from the next painting.
#include "data/ColorText.h"

#include <QString>
#include <memory>
#include <vector>

class TOptColor {
public:
  TOptColor(const QString& Parent, bool AvailableText, bool AvailableBackground, TColor Color, const QString& Name);

  QString Parent;  // group: "Data (text)" or "Data (background)"
  QString Name;
  TColor Color;
  bool AvailableText;        // the option colours text
  bool AvailableBackground;  // the option colours the background

  // (Re)builds listOptColor with the five options at their defaults, in list order, and
  // points the five variables at them.
  static void Init();
};

// The options in list order (empty until TOptColor::Init).
extern std::vector<std::unique_ptr<TOptColor>> listOptColor;
extern TOptColor* OptColorDataNum;
extern TOptColor* OptColorDataDate;
extern TOptColor* OptColorDataText;
extern TOptColor* OptColorDataSelectedRow;
extern TOptColor* OptColorDataSameValue;
