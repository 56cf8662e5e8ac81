// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A data page's count comes after its first page, from the connection's database thread:
// these wait for it (running the window's events, which bring it) before the row label is read.
#include "data/TData.h"

#include <QString>
#include <QTest>

inline bool RowsCounted(const TData& data) {
  return QTest::qWaitFor([&data] { return !data.RowCountPending(); }, 30000);
}

inline QString CountedRowsText(const TData& data) {
  RowsCounted(data);
  return data.RowsText();
}
