// SPDX-License-Identifier: GPL-3.0-or-later
// The words of a cancel, and the engine cancels that have nothing to act on.
#include "foundation/sql/DbCancel.h"

#include <QVariant>
#include <gtest/gtest.h>

// The argument is in milliseconds and is cut, not rounded, to tenths: 4249 gives 4.2 s and 61050
// gives 61.0 s.
TEST(DbCancelTest, TheMessageSaysHowLongTheStatementRanToATenthOfASecond) {
  EXPECT_EQ(CancelledMessage(4200), QStringLiteral("Cancelled after 4.2 s"));
  EXPECT_EQ(CancelledMessage(4249), QStringLiteral("Cancelled after 4.2 s"));
  EXPECT_EQ(CancelledMessage(0), QStringLiteral("Cancelled after 0.0 s"));
  EXPECT_EQ(CancelledMessage(61050), QStringLiteral("Cancelled after 61.0 s"));
}

// Only these pairs are pinned. (1, 0) reports a rollback; a second value of 1 reports a
// transaction still open; (0, 0) and (-1, -1) give no note at all.
TEST(DbCancelTest, TheTransactionNoteSaysWhatBecameOfAnOpenTransaction) {
  EXPECT_EQ(CancelledTransactionNote(1, 0), QStringLiteral("The engine rolled back the open transaction."));
  EXPECT_EQ(CancelledTransactionNote(1, 1), QStringLiteral("The open transaction is still open: commit or roll it back."));
  EXPECT_EQ(CancelledTransactionNote(-1, 1), QStringLiteral("The open transaction is still open: commit or roll it back."));
  EXPECT_EQ(CancelledTransactionNote(0, 0), QString());
  EXPECT_EQ(CancelledTransactionNote(-1, -1), QString());
}

// With no usable handle (an empty or integer QVariant, a zero Firebird handle, a null SQLite
// pointer) each cancel returns false or does nothing, and a default QSqlDatabase has Firebird
// handle 0.
TEST(DbCancelTest, EngineCancelsWithoutAHandleDoNothing) {
  EXPECT_FALSE(CancelOdbcStatement(QVariant()));
  EXPECT_FALSE(CancelOdbcStatement(QVariant(42)));
  EXPECT_FALSE(CancelFirebird(0));
  InterruptSqlite(nullptr);  // no handle: nothing to interrupt, and no crash
  EXPECT_EQ(FirebirdHandle(QSqlDatabase()), 0u);
}
