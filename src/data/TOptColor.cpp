// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/TOptColor.h"

// Owns the options. The five pointers below point into it and stay valid only until the next Init
// clears it.
std::vector<std::unique_ptr<TOptColor>> listOptColor;
TOptColor* OptColorDataNum = nullptr;
TOptColor* OptColorDataDate = nullptr;
TOptColor* OptColorDataText = nullptr;
TOptColor* OptColorDataSelectedRow = nullptr;
TOptColor* OptColorDataSameValue = nullptr;

TOptColor::TOptColor(const QString& Parent_, bool AvailableText_, bool AvailableBackground_, TColor Color_, const QString& Name_)
    : Parent(Parent_), Name(Name_), Color(Color_), AvailableText(AvailableText_), AvailableBackground(AvailableBackground_) {}

void TOptColor::Init() {
  const QString text = QStringLiteral("Data (text)");
  const QString background = QStringLiteral("Data (background)");
  // Clearing destroys the options of any earlier Init, so pointers taken from them must not be
  // used after this call.
  listOptColor.clear();
  // AvailableBackground is always the opposite of AvailableText: text options colour only text,
  // background options only backgrounds. The pointer returned is the one just stored.
  const auto add = [](const QString& parent, bool forText, TColor color, const char* name) {
    listOptColor.push_back(std::make_unique<TOptColor>(parent, forText, !forText, color, QString::fromUtf8(name)));
    return listOptColor.back().get();
  };
  OptColorDataNum = add(text, true, clBlue, "Number");
  OptColorDataDate = add(text, true, clRed, "Date");
  OptColorDataText = add(text, true, clWindowText, "Text");
  OptColorDataSelectedRow = add(background, false, clGradientInactiveCaption, "Selected row");
  OptColorDataSameValue = add(background, false, clInfoBk, "Same value");
}
