// SPDX-License-Identifier: GPL-3.0-or-later
// The column chooser's own behaviour: the filter box and typing into the list.
#include "data/widgets/TColumns.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {
TEST(TColumnsTest, FilterGreysOutColumnsAndTypingInTheListFilters) {
  TColumns chooser;
  // Fill takes the displayed names, their quoted forms, the check marks and an empty fourth list.
  chooser.Fill({"id", "Name", "surname", "qty"}, {"`id`", "`Name`", "`surname`", "`qty`"}, {true, false, true, true}, {});
  // The filter ignores letter case, so "NAME" matches "Name" and "surname". Items that do not
  // match are disabled, not removed, and every check mark stays as it was.
  chooser.edSearch->setText(QStringLiteral("NAME"));
  QList<bool> enabled;
  for (int i = 0; i < chooser.clbox->count(); ++i) enabled.append(chooser.clbox->item(i)->flags().testFlag(Qt::ItemIsEnabled));
  EXPECT_EQ(enabled, (QList<bool>{false, true, true, false}));
  EXPECT_EQ(chooser.Checked(), (QList<bool>{true, false, true, true}));  // checks kept

  // A filter that matches nothing disables every item and still changes no check mark.
  chooser.edSearch->setText(QStringLiteral("zzz"));
  for (int i = 0; i < chooser.clbox->count(); ++i) EXPECT_FALSE(chooser.clbox->item(i)->flags().testFlag(Qt::ItemIsEnabled));
  EXPECT_EQ(chooser.Checked(), (QList<bool>{true, false, true, true}));

  chooser.edSearch->clear();
  // Keys typed into the list go to the search box, with its cursor left after the two characters.
  QTest::keyClicks(chooser.clbox, QStringLiteral("qt"));
  EXPECT_EQ(chooser.edSearch->text(), QStringLiteral("qt"));
  EXPECT_EQ(chooser.edSearch->cursorPosition(), 2);
}
}  // namespace
