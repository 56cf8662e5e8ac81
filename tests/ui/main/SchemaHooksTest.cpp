// SPDX-License-Identifier: GPL-3.0-or-later
// Controls of the schema browser whose commands the program supplies: hidden (or inert) until
// their hook is set.
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include "foundation/grid/TStringGrid.h"
#include "foundation/grid/widgets/TStringGridView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// A fresh page hides both create buttons; setting a hook shows its button, and every click runs
// the hook once, so two clicks give a count of 2.
TEST(SchemaHooksTest, CreateButtonsAreHiddenUntilTheirHookIsSet) {
  TTablesPage page;
  for (QPushButton* button : {page.CreateTableButton(), page.CreateTablesByAiButton()}) EXPECT_TRUE(button->isHidden());
  int created = 0;
  int byAi = 0;
  page.SetCreateTableHook([&] { ++created; });
  page.SetCreateTablesByAiHook([&] { ++byAi; });
  EXPECT_FALSE(page.CreateTableButton()->isHidden());
  EXPECT_FALSE(page.CreateTablesByAiButton()->isHidden());
  EXPECT_EQ(page.CreateTableButton()->text(), QStringLiteral("Create table"));
  EXPECT_EQ(page.CreateTablesByAiButton()->text(), QStringLiteral("Create tables by AI"));
  page.CreateTableButton()->click();
  page.CreateTablesByAiButton()->click();
  page.CreateTablesByAiButton()->click();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(byAi, 2);
  // Replacing a hook runs only the new one; clearing it hides the button again.
  int replaced = 0;
  // The replacement hook gets the next click and the first counter stays at 1.
  page.SetCreateTableHook([&] { ++replaced; });
  page.CreateTableButton()->click();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(replaced, 1);
  // Passing nullptr clears the hook and hides the button again.
  page.SetCreateTableHook(nullptr);
  EXPECT_TRUE(page.CreateTableButton()->isHidden());
}

// A click on the name label before any hook is set records nothing; afterwards a left click on
// each label runs its hook once.
TEST(SchemaHooksTest, NameAndCommentClicksAndColumnDoubleClickRunTheirHooks) {
  TTablePages pages;
  QStringList calls;
  QTest::mouseClick(pages.NameLabel(), Qt::LeftButton);  // no hook yet: nothing happens
  pages.SetNameClickHook([&] { calls << QStringLiteral("name"); });
  pages.SetCommentClickHook([&] { calls << QStringLiteral("comment"); });
  pages.SetColumnDoubleClickHook([&](const QString& column) { calls << column; });
  QTest::mouseClick(pages.NameLabel(), Qt::LeftButton);
  QTest::mouseClick(pages.CommentLabel(), Qt::LeftButton);
  // A right click on the comment label adds no call, which is why the expected list holds
  // "comment" only once.
  QTest::mouseClick(pages.CommentLabel(), Qt::RightButton);
  TStringGrid& columns = *pages.ColumnsGridView()->Grid();
  // Three rows give the header row 0 and data rows 1 and 2; only row 2 gets a name.
  columns.SetRowCount(3);
  columns.SetCell(1, 2, QStringLiteral("price"));
  // The hook receives the text of column 1 in the clicked row, here "price".
  emit pages.ColumnsGridView()->cellDoubleClicked(1, 2);
  // Row 0 is the header and runs no hook.
  emit pages.ColumnsGridView()->cellDoubleClicked(1, 0);  // the header is no column
  EXPECT_EQ(calls, (QStringList{QStringLiteral("name"), QStringLiteral("comment"), QStringLiteral("price")}));
}

// The double-click before the hook is set and the one on header row 0 are both ignored, so only
// the click on data row 1 counts.
TEST(SchemaHooksTest, RoutineDoubleClickRunsTheHookOnDataRowsOnly) {
  TFunctionsPage page;
  int runs = 0;
  emit page.GridView()->cellDoubleClicked(1, 1);
  page.SetDoubleClickHook([&] { ++runs; });
  emit page.GridView()->cellDoubleClicked(1, 1);
  emit page.GridView()->cellDoubleClicked(1, 0);
  EXPECT_EQ(runs, 1);
}

// Setting only the AI hook shows only its button; the plain add button stays hidden, and clearing
// the AI hook hides its button again.
TEST(SchemaHooksTest, AddNewButtonsUnderTheOutgoingKeysAreHiddenUntilTheirHookIsSet) {
  TTablePages pages;
  EXPECT_TRUE(pages.AddFkButton()->isHidden());
  EXPECT_TRUE(pages.AddFkByAiButton()->isHidden());
  int byAi = 0;
  pages.SetAddFkByAiHook([&] { ++byAi; });
  EXPECT_FALSE(pages.AddFkByAiButton()->isHidden());
  EXPECT_EQ(pages.AddFkByAiButton()->text(), QStringLiteral("Add new by AI"));
  pages.AddFkByAiButton()->click();
  EXPECT_EQ(byAi, 1);
  EXPECT_TRUE(pages.AddFkButton()->isHidden());
  pages.SetAddFkByAiHook(nullptr);
  EXPECT_TRUE(pages.AddFkByAiButton()->isHidden());
}
