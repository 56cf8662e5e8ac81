// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/TTable.h"

#include "foundation/config/ConfStores.h"

#include <gtest/gtest.h>

namespace {
// A fixed braced connection id, so the highlighting keys written to the store are predictable.
const QString kDb = QStringLiteral("{11111111-2222-3333-4444-555555555555}");

// Only an object of type 2 whose comment is exactly "VIEW" gets an empty Description. Type 1,
// lower case, or any longer text keeps the comment as it is.
TEST(TTableTest, ViewCommentVIEWIsNoDescription) {
  const struct {
    int objType;
    const char* comment;
    const char* description;
  } cases[] = {
      {2, "VIEW", ""},
      {1, "VIEW", "VIEW"},
      {2, "VIEW of orders", "VIEW of orders"},
      {2, "view", "view"},
      {1, "Customers", "Customers"},
  };
  for (const auto& c : cases) {
    const TTable t(c.objType, QString(), 0, 0, QString::fromUtf8(c.comment), QStringLiteral("t"));
    EXPECT_EQ(t.Description, QString::fromUtf8(c.description)) << c.objType << " " << c.comment;
  }
}

// Size and Rows are 64-bit. Five GiB and one more than that must survive without truncation. A new
// table starts with SelectedColumnsHistory at -2, no formats and no definition.
TEST(TTableTest, CreationSetsTheFields) {
  const qint64 big = qint64(5) * 1024 * 1024 * 1024;  // beyond 32 bits
  const TTable t(2, QString(), big, big + 1, QString(), QStringLiteral("v_orders"));
  EXPECT_EQ(t.Name, QStringLiteral("v_orders"));
  EXPECT_EQ(t.Size, big);
  EXPECT_EQ(t.Rows, big + 1);
  EXPECT_TRUE(t.isView());
  EXPECT_FALSE(t.isTable());
  EXPECT_EQ(t.getObjectName(), QStringLiteral("view"));
  EXPECT_EQ(TTable(1, QString(), 0, 0, QString(), QStringLiteral("x")).getObjectName(), QStringLiteral("table"));
  EXPECT_EQ(t.SelectedColumnsHistory, -2);
  EXPECT_TRUE(t.formatList.empty());
  EXPECT_TRUE(t.definition.isEmpty());
}

// The mark is stored in the DB_CELL section under "hl_" + connection id + "_" + table name.
// Reloading the store from its file shows that setHighlighting saved it. Only the same connection
// and table read it back; an empty connection id gets no mark.
TEST(TTableTest, HighlightingIsKeptPerConnectionAndTable) {
  TTable orders(1, kDb, 0, 0, QString(), QStringLiteral("orders"));
  EXPECT_FALSE(orders.highlighting);
  orders.setHighlighting(kDb, true);
  EXPECT_TRUE(orders.highlighting);
  EXPECT_TRUE(conf().GetBool(QStringLiteral("DB_CELL"), QStringLiteral("hl_") + kDb + QStringLiteral("_orders"), false));
  // Saved to the file: a fresh load of the store still has it.
  ASSERT_TRUE(conf().Load());
  EXPECT_TRUE(TTable(1, kDb, 0, 0, QString(), QStringLiteral("orders")).highlighting);
  EXPECT_FALSE(TTable(1, kDb, 0, 0, QString(), QStringLiteral("customers")).highlighting);
  EXPECT_FALSE(TTable(1, QStringLiteral("{other}"), 0, 0, QString(), QStringLiteral("orders")).highlighting);
  EXPECT_FALSE(TTable(1, QString(), 0, 0, QString(), QStringLiteral("orders")).highlighting);
  orders.setHighlighting(kDb, false);
  ASSERT_TRUE(conf().Load());
  EXPECT_FALSE(TTable(1, kDb, 0, 0, QString(), QStringLiteral("orders")).highlighting);
}

// As for routines, the expected value is named shown. With both buttons off, or both on, every
// object gets true. With one button on, only its own kind gets true.
TEST(TTableTest, FilterButtons) {
  const TTable table(1, QString(), 0, 0, QString(), QStringLiteral("t"));
  const TTable view(2, QString(), 0, 0, QString(), QStringLiteral("v"));
  const struct {
    bool tableOn, viewOn, tableShown, viewShown;
  } cases[] = {
      {false, false, true, true},
      {true, false, true, false},
      {false, true, false, true},
      {true, true, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(table.isHiddenObject(c.tableOn, c.viewOn), c.tableShown) << c.tableOn << c.viewOn;
    EXPECT_EQ(view.isHiddenObject(c.tableOn, c.viewOn), c.viewShown) << c.tableOn << c.viewOn;
  }
}
} // namespace
