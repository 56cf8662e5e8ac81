// SPDX-License-Identifier: GPL-3.0-or-later
// The shared context menu of the data grids on a real SQLite table: its items and the rules
// of a popup, aggregates, foreign-key items and the column chooser.
#include "DataGridFixture.h"

namespace {
// Adds nothing to the grid fixture. After each Open, the tests treat data, grid and binder as
// belonging to the table just opened, and DataPopupMenu() as the one menu shared by every grid.
class TDataPopupMenuTest : public TDataGridFixture {};

TEST_F(TDataPopupMenuTest, ContextMenuShowsWhatTheCellAllows) {
  Open(QStringLiteral("big"));
  TDataPopupMenu& menu = DataPopupMenu();
  // Collects the captions of the top-level items and skips separators, so the comparison checks
  // only the items and their order, not how they are grouped.
  const QStringList captions = [&menu] {
    QStringList list;
    for (QAction* action : menu.actions())
      if (!action->isSeparator()) list.append(action->text());
    return list;
  }();
  // Only the first twelve captions are pinned, each with its shortcut text. Items after them are
  // left out of this comparison.
  EXPECT_EQ(captions.mid(0, 12),
            (QStringList{"Edit (F2)", "Set null (F8)", "Copy value (Ctrl + C)", "Open a web page (F3)", "Go to column (Ctrl + G)",
                         "Delete record (Ctrl + Del)", "Delete records (Ctrl + Del)", "Insert record (Ctrl + Ins)",
                         "Insert record base on actual record (Ctrl + Shift + Ins)", "Columns", "Conditional formatting",
                         "Aggregate functions"}));

  // The selection is a TGridRect of four coordinates. editEnabled is checked against both Edit and
  // Copy value, because both follow the same rule.
  struct Case {
    const char* name;
    TGridRect selection;
    QString cellText;
    bool editEnabled;
    bool deleteVisible;
    bool deleteRowsVisible;
    bool wwwVisible;
  };
  const Case cases[] = {
      {"one cell", {2, 2, 2, 2}, "plain", true, true, false, false},
      {"several cells", {2, 2, 3, 4}, "plain", false, false, true, false},
      {"a web address", {2, 2, 2, 2}, "HTTPS://example.org", true, true, false, true},
      {"www.", {2, 2, 2, 2}, "www.example.org", true, true, false, true},
      {"not quite", {2, 2, 2, 2}, "ww.example.org", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is written before Prepare runs, because Prepare reads the current cell to decide on
    // the web item.
    grid.SetCell(2, 2, c.cellText);
    grid.SetCurrent(2, 2, c.selection);
    // Prepare must run before each popup. It recomputes what is enabled and visible from the
    // grid's current cell and selection, so a stale menu would keep the state of the previous
    // case.
    menu.Prepare(*data);
    EXPECT_EQ(menu.MenuItemEdit->isEnabled(), c.editEnabled);
    EXPECT_EQ(menu.MenuItemCopy->isEnabled(), c.editEnabled);
    EXPECT_EQ(menu.MenuItemDelete->isVisible(), c.deleteVisible);
    EXPECT_EQ(menu.MenuItemDeleteRows->isVisible(), c.deleteRowsVisible);
    EXPECT_EQ(menu.MenuItemWww->isVisible(), c.wwwVisible);
  }

  // The menu's commands act on the controller it popped up for.
  commands.clear();
  // The triggered items are recorded in order in the fixture's commands list. Their target must be
  // the controller passed to the last Prepare.
  menu.MenuItemNull->trigger();
  menu.MenuItemInsertAsCopy->trigger();
  EXPECT_EQ(commands, (QList<TDataCommand>{TDataCommand::SetNull, TDataCommand::InsertAsCopy}));
  EXPECT_EQ(commandTarget, data.get());

  // The placeholder row of an empty table is not editable.
  Open(QStringLiteral("empty_t"));
  // Row 1 of the empty table is only the placeholder row, so it offers neither editing nor
  // deleting.
  grid.SetCurrent(1, 1);
  menu.Prepare(*data);
  EXPECT_FALSE(menu.MenuItemEdit->isEnabled());
  EXPECT_FALSE(menu.MenuItemDelete->isVisible());
  EXPECT_FALSE(menu.MenuItemDeleteRows->isVisible());
}

TEST_F(TDataPopupMenuTest, AggregatesShowTheStatementAndTheValue) {
  Open(QStringLiteral("big"));
  TDataPopupMenu& menu = DataPopupMenu();
  // Column 3 of big is qty, as the captions below show.
  grid.SetCurrent(3, 2);
  menu.Prepare(*data);
  const QList<QAction*> items = menu.MenuItemAggregate->actions();
  // The six items are sum, avg, count(*), count distinct, max and min, in that order.
  ASSERT_EQ(items.size(), 6);
  QStringList captions;
  for (QAction* action : items) captions.append(action->text());
  EXPECT_EQ(captions, (QStringList{"sum(qty): sum of all the values", "avg(qty): average of column", "count(*): number of rows",
                                   "count(distinct qty): count of unique nonnull values", "max(qty): the highest (maximum) of column",
                                   "min(qty): the lowest (minimum) of column"}));
  // MenuItemAggregateFnc is the same action as the last item, min.
  EXPECT_EQ(menu.MenuItemAggregateFnc, items.last());
  EXPECT_TRUE(menu.MenuItemAggregate->isEnabled());  // a query: its rows can be wrapped

  // The result appears in a message box, so an answer is queued before the trigger. Otherwise the
  // scripted seam would have nothing to reply with.
  boxes->queueAnswer(mrOk);
  items.at(0)->trigger();
  ASSERT_EQ(boxes->shown.size(), 1);
  // The view's statement, whole, as a derived table.
  const QString base = data->GetQuery();
  ASSERT_TRUE(base.startsWith(QStringLiteral("SELECT * FROM `big`"))) << base.toStdString();
  // The statement is built as "SELECT " + function + " FROM (\n" + trimmed query + "\n) alias".
  // For sum over qty it starts "SELECT sum(`qty`) FROM (\nSELECT * FROM `big`". The column is
  // back-quoted in the statement but not in the caption.
  const auto over = [&base](const char* function) {
    return QStringLiteral("SELECT ") + QString::fromUtf8(function) + QStringLiteral(" FROM (\n") + base.trimmed() + QStringLiteral("\n) `kestrel_rows`");
  };
  // The expected sum is computed straight from the table rather than through the view's statement.
  // That makes the box text show that wrapping the statement keeps the rows.
  const QString expected = FirstColumn(*db, QStringLiteral("SELECT sum(qty) FROM big"));
  // The box text is the statement, a blank line, then the value.
  EXPECT_EQ(boxes->shown.last().text, over("sum(`qty`)") + QStringLiteral("\n\n") + expected);

  // Another column: the captions follow it.
  grid.SetCurrent(2, 2);
  // Prepare relabels the same QAction objects, so the items list taken earlier still shows the new
  // column.
  menu.Prepare(*data);
  EXPECT_EQ(items.at(3)->text(), QStringLiteral("count(distinct name): count of unique nonnull values"));
  boxes->queueAnswer(mrOk);
  items.at(3)->trigger();
  // 1499 is the number of distinct names in the test table big.
  EXPECT_EQ(boxes->shown.last().text, over("count(distinct `name`)") + QStringLiteral("\n\n1499"));
}

TEST_F(TDataPopupMenuTest, ForeignKeyItemsSelectTheKeyInTheList) {
  Open(QStringLiteral("big"));
  TDataPopupMenu& menu = DataPopupMenu();
  // Column 4 is cust_id, the key column, yet no key items appear until a key list is bound.
  grid.SetCurrent(4, 2);
  menu.Prepare(*data);
  EXPECT_TRUE(menu.MenuItemFkList.isEmpty());  // no key list bound: no key items

  // The file's own key big.cust_id -> customer.id, as the catalog lists it.
  const QString constraint = QStringLiteral("FK_big_1");
  ASSERT_NE(db->GetFkByName(constraint), nullptr);

  QComboBox keys;
  // The list starts with one unrelated entry, so the key appended for big lands at index 1. The
  // count of 2 confirms that exactly one key was added.
  QStringList items{QStringLiteral(":other (fk_other)")};
  db->AssigneFkFromToComboBox(QStringLiteral("big"), items);
  keys.addItems(items);
  ASSERT_EQ(keys.count(), 2);
  // Binding the combo box is what makes Prepare add key items.
  binder->SetFkComboBox(&keys);
  QSignalSpy activated(&keys, &QComboBox::activated);
  menu.Prepare(*data);
  ASSERT_EQ(menu.MenuItemFkList.size(), 1);
  // The caption names the referenced table and the constraint, in the form ": customer
  // (FK_big_1)".
  EXPECT_EQ(menu.MenuItemFkList.first()->text(), QStringLiteral(": customer (") + constraint + QLatin1Char(')'));
  // A highlighted table's item stands on the favourites colour.
  const auto itemPixel = [&menu] {
    QAction* item = menu.MenuItemFkList.first();
    const QRect rect = menu.actionGeometry(item);
    return QColor(menu.grab().toImage().pixel(rect.left() + 3, rect.center().y()));
  };
  EXPECT_NE(itemPixel(), CL_FAVORITES);
  // The highlighting flag is read only at the next Prepare, so the colour changes only after
  // Prepare runs again.
  db->GetTableByName(QStringLiteral("customer"))->highlighting = true;
  menu.Prepare(*data);
  EXPECT_EQ(itemPixel(), CL_FAVORITES);
  // Triggering the item selects the key's entry in the combo box and emits activated with its
  // index, as if the user had picked it there.
  menu.MenuItemFkList.first()->trigger();
  EXPECT_EQ(keys.currentIndex(), 1);
  ASSERT_EQ(activated.count(), 1);
  EXPECT_EQ(activated.first().first().toInt(), 1);

  // A column without keys gets none; the items of the last popup are removed.
  grid.SetCurrent(2, 2);
  // The name column has no key. The item added in the last popup is gone, so the items are rebuilt
  // on each Prepare.
  menu.Prepare(*data);
  EXPECT_TRUE(menu.MenuItemFkList.isEmpty());

  // The referenced table lists the key that points at its column.
  Open(QStringLiteral("customer"));
  // The new controller from Open needs the combo box bound again.
  binder->SetFkComboBox(&keys);
  // customer's column 1 is the one the key points at. Its item names the referencing table, big,
  // with the same constraint.
  grid.SetCurrent(1, 1);
  menu.Prepare(*data);
  ASSERT_EQ(menu.MenuItemFkList.size(), 1);
  EXPECT_EQ(menu.MenuItemFkList.first()->text(), QStringLiteral(": big (") + constraint + QLatin1Char(')'));
}

TEST_F(TDataPopupMenuTest, ColumnChooserHidesColumnsAndWritesTheHistory) {
  Open(QStringLiteral("big"));
  QAbstractButton* corner = view->findChild<QAbstractButton*>(QStringLiteral("dataGridColumns"));
  ASSERT_NE(corner, nullptr);
  // The corner takes kColumnSetCornerColor only while a column set is applied.
  const auto cornerPixel = [&] { return QColor(corner->grab().toImage().pixel(2, 2)); };
  EXPECT_NE(cornerPixel(), kColumnSetCornerColor);

  // The handler is queued before the click because the modal chooser consumes it. A handler count
  // of 0 afterwards shows the chooser was shown exactly once.
  dialogs->handlers.emplace_back([](QObject* object) {
    auto* chooser = qobject_cast<TColumns*>(object);
    EXPECT_NE(chooser, nullptr);
    if (chooser == nullptr) return 0;
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Columns"));
    // The four checks are id, name, qty and cust_id. Chooser item i is grid column i + 1.
    EXPECT_EQ(chooser->Checked(), (QList<bool>{true, true, true, true}));
    chooser->clbox->item(1)->setCheckState(Qt::Unchecked);  // "name"
    chooser->btnOk->click();
    return chooser->result();
  });
  QTest::mouseClick(corner, Qt::LeftButton);
  EXPECT_EQ(dialogs->handlers.size(), 0u);
  // The hidden name column has width -1, while qty (grid column 3) stays visible.
  EXPECT_EQ(grid.ColWidth(2), -1);
  EXPECT_GT(grid.ColWidth(3), 0);
  // A history entry holds the checked columns, back-quoted and joined by commas. The newest entry
  // is at index 0.
  EXPECT_EQ(data->ColumnHistory().value(0), QStringLiteral("`id`,`qty`,`cust_id`"));
  EXPECT_TRUE(data->ColumnSetApplied());
  EXPECT_EQ(cornerPixel(), kColumnSetCornerColor);

  // The history comes back in the chooser; choosing its entry checks those columns; all
  // checked again puts the "all columns" entry first.
  dialogs->handlers.emplace_back([](QObject* object) {
    auto* chooser = qobject_cast<TColumns*>(object);
    if (chooser == nullptr) return 0;
    EXPECT_EQ(chooser->Checked(), (QList<bool>{true, false, true, true}));
    EXPECT_EQ(chooser->ColumnsHistory->count(), 1);
    // CheckBox1 checks or unchecks every column at once.
    chooser->CheckBox1->setChecked(false);
    EXPECT_EQ(chooser->Checked(), (QList<bool>{false, false, false, false}));
    EXPECT_FALSE(chooser->btnOk->isEnabled());  // nothing to show
    // ApplyHistoryEntry rebuilds the checks from the entry's text alone.
    chooser->ApplyHistoryEntry(chooser->ColumnsHistory->itemText(0));
    EXPECT_EQ(chooser->Checked(), (QList<bool>{true, false, true, true}));
    chooser->CheckBox1->setChecked(true);
    chooser->btnOk->click();
    return chooser->result();
  });
  // This time the chooser is opened from the menu item rather than the corner, so Prepare runs
  // first.
  DataPopupMenu().Prepare(*data);
  DataPopupMenu().MenuItemColumns->trigger();
  EXPECT_GT(grid.ColWidth(2), 0);
  // Choosing all columns adds an empty entry on top, and the older set moves to second place.
  EXPECT_EQ(data->ColumnHistory(), (QStringList{QString(), QStringLiteral("`id`,`qty`,`cust_id`")}));
  EXPECT_FALSE(data->ColumnSetApplied());
  EXPECT_NE(cornerPixel(), kColumnSetCornerColor);

  // Cancel changes nothing.
  dialogs->handlers.emplace_back([](QObject* object) {
    auto* chooser = qobject_cast<TColumns*>(object);
    if (chooser == nullptr) return 0;
    // Unchecking id and then cancelling leaves the column widths and the history as they were.
    chooser->clbox->item(0)->setCheckState(Qt::Unchecked);
    chooser->btnCancel->click();
    return chooser->result();
  });
  QTest::mouseClick(corner, Qt::LeftButton);
  EXPECT_GT(grid.ColWidth(1), 0);
  EXPECT_EQ(data->ColumnHistory().size(), 2);
}
TEST_F(TDataPopupMenuTest, ColumnChooserOfANewControllerKeepsTheOlderSets) {
  Open(QStringLiteral("big"));
  const auto choose = [this](const QList<bool>& checks, int expectedHistory) {
    // checks and expectedHistory are captured by value, because the handler is stored in the queue
    // and runs later.
    dialogs->handlers.emplace_back([checks, expectedHistory](QObject* object) {
      auto* chooser = qobject_cast<TColumns*>(object);
      if (chooser == nullptr) return 0;
      EXPECT_EQ(chooser->ColumnsHistory->count(), expectedHistory);
      for (int i = 0; i < checks.size(); ++i) chooser->clbox->item(i)->setCheckState(checks.at(i) ? Qt::Checked : Qt::Unchecked);
      chooser->btnOk->click();
      return chooser->result();
    });
    // ChooseColumns returns true when the chooser is closed with OK.
    ASSERT_TRUE(TDataPopupMenu::ChooseColumns(*data));
  };
  choose({true, false, true, true}, 0);
  choose({true, true, true, true}, 1);
  // The table shows all columns now; a controller made later has not read the history file,
  // yet the chooser offers it and a new set goes on top of the older ones.
  Open(QStringLiteral("big"));
  // The count of 2 here is the older entries offered by the new controller. The expected list
  // afterwards holds the new set above the older one, with no empty all-columns entry.
  choose({true, true, false, true}, 2);
  EXPECT_EQ(data->ColumnHistory(), (QStringList{QStringLiteral("`id`,`name`,`cust_id`"), QStringLiteral("`id`,`qty`,`cust_id`")}));
}

}  // namespace

namespace {
class TDataPopupExportTest : public TDataGridFixture {
protected:
  // The menu is shared between tests, so the hook is cleared here. Otherwise a later test would
  // call a lambda that refers to the locals of a finished test.
  void TearDown() override {
    DataPopupMenu().SetExportHook({});
    TDataGridFixture::TearDown();
  }
};

TEST_F(TDataPopupExportTest, ExportItemsShowWithTheirCommandOnATableAndHandOverTheGrid) {
  Open(QStringLiteral("big"));
  TDataPopupMenu& menu = DataPopupMenu();
  DataPopupMenu().SetExportHook({});
  menu.Prepare(*data);
  // Without a hook the Export submenu stays hidden.
  EXPECT_FALSE(menu.MenuItemExport->menuAction()->isVisible());

  TData* handed = nullptr;
  // chosen starts at a value other than the expected one, so the check proves that the hook
  // assigned it.
  TSchemaItem chosen = TSchemaItem::ExportUpdate;
  menu.SetExportHook([&](TData& d, TSchemaItem item) {
    handed = &d;
    chosen = item;
  });
  menu.Prepare(*data);
  EXPECT_TRUE(menu.MenuItemExport->menuAction()->isVisible());
  QStringList shown;
  // Only visible items are counted, so items hidden for this table do not appear.
  for (QAction* action : menu.MenuItemExport->actions())
    if (action->isVisible()) shown << action->text();
  // SQLite's catalog marks no auto-increment column: the two plain items only.
  EXPECT_EQ(shown, (QStringList{"Insert into", "Update"}));
  // The first item is "Insert into". The hook receives the popup's controller and ExportInsert.
  menu.MenuItemExport->actions().first()->trigger();
  EXPECT_EQ(handed, data.get());
  EXPECT_EQ(chosen, TSchemaItem::ExportInsert);
}
} // namespace
