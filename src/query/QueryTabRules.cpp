// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/QueryTabRules.h"

// A missing connection wins over everything else. Texts are compared after trimming, so "select 1
// " in the last tab and "select 1" give ActivateLast. An empty query skips both checks and gives
// CreateNew.
TQueryTabRules::TAction TQueryTabRules::Choose(bool connected, int tabCount, const QString& lastTabText,
                                               const QString& query) {
  if (!connected) return TAction::Nothing;
  if (tabCount > 0 && !query.isEmpty()) {
    const QString last = lastTabText.trimmed();
    if (last == query.trimmed()) return TAction::ActivateLast;
    if (last.isEmpty()) return TAction::FillLast;
  }
  return TAction::CreateNew;
}

// The pre-increment makes the first number 1, and lastId_ never goes down.
int TQueryTabRules::Create() {
  numbers_.append(++lastId_);
  return lastId_;
}

// The Closable check keeps "Query 1" open; removeOne is false for a number not open.
bool TQueryTabRules::Close(int number) {
  if (!Closable(number)) return false;
  return numbers_.removeOne(number);
}
