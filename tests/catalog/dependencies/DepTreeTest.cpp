// SPDX-License-Identifier: GPL-3.0-or-later
// The dependency tree: groups per mode, loading on expansion, empty groups, the depth limit,
// stopping, "Reload", the XML document and what selecting a node goes to.
#include "DepFakeSource.h"

#include "catalog/dependencies/DepTree.h"
#include "catalog/dependencies/DepXml.h"

#include <gtest/gtest.h>

namespace {
// Fills the fake catalog with two tables that reference "orders", one view and two routines using
// it. The second routine's name carries a "ˇ" suffix. Views and routines are keyed by the
// upper-cased name and references by the name as opened.
void DepFillShop(TDepFakeSource& source) {
  source.referencing[QStringLiteral("orders")] = {QStringLiteral("orders_items (fk_items_orders)"),
                                                  QStringLiteral("customers (fk_orders_customers)")};
  source.views[QStringLiteral("ORDERS")] = {QStringLiteral("v_orders")};
  source.routines[QStringLiteral("ORDERS")] = {QStringLiteral("order_count"), QStringLiteral("add_order\u02C7i")};
}

// Opening a mode builds only that mode's groups and needs no source: each group holds a single
// "Loading..." row until it is expanded. Tables mode gives four groups, Functions mode drops the
// tables group, and String mode keeps only the source files group.
TEST(DepTreeTest, EachModeOpensItsGroupsUnloaded) {
  TDepTree tree;
  tree.Open(TDepMode::Tables, QStringLiteral("orders"));
  EXPECT_EQ(DepTexts(tree.Root()), (QStringList{"Dependent tables", "Dependent views", "Dependent functions", "Dependent source files"}));
  EXPECT_TRUE(TDepTree::NeedsLoad(*tree.Root().Child(0)));
  EXPECT_EQ(DepTexts(*tree.Root().Child(0)), QStringList{"Loading..."});
  // Opening again replaces the whole root, so the group list now follows the Functions mode alone.
  tree.Open(TDepMode::Functions, QStringLiteral("order_count"));
  EXPECT_EQ(DepTexts(tree.Root()), (QStringList{"Dependent views", "Dependent functions", "Dependent source files"}));
  tree.Open(TDepMode::String, QStringLiteral("orders"));
  EXPECT_EQ(DepTexts(tree.Root()), QStringList{"Dependent source files"});
  // DepModeText gives the lower-case word for a mode.
  EXPECT_EQ(DepModeText(TDepMode::String), QStringLiteral("string"));
}

TEST(DepTreeTest, GroupsLoadOnceAndEmptyOnesVanish) {
  TDepFakeSource source;
  DepFillShop(source);
  TDepTree tree;
  tree.Open(TDepMode::Tables, QStringLiteral("orders"));
  TDepNode& tables = *tree.Root().Child(0);
  // The first expansion asks the source and replaces the placeholder with its answers, in the
  // order the source gives them.
  EXPECT_TRUE(tree.Expand(tables, source).changed);
  EXPECT_EQ(DepTexts(tables), (QStringList{"orders_items (fk_items_orders)", "customers (fk_orders_customers)"}));
  EXPECT_EQ(tables.Child(0)->ChildCount(), 0);  // tables get no groups of their own
  // questions counts the calls the fake source receives, so an unchanged count proves the second
  // expansion asked nothing.
  const int asked = source.questions;
  EXPECT_FALSE(tree.Expand(tables, source).changed);  // the placeholder is gone
  EXPECT_EQ(source.questions, asked);

  // DepChild finds a child by its text, so this step does not rely on the group's position.
  TDepNode& functions = *DepChild(tree.Root(), QStringLiteral("Dependent functions"));
  tree.Expand(functions, source);
  EXPECT_EQ(DepTexts(functions), (QStringList{"order_count", "add_order\u02C7i"}));
  // A routine row gets its own groups in a different order from the root's: functions first, then
  // views and files, and no tables group.
  EXPECT_EQ(DepTexts(*functions.Child(1)), (QStringList{"Dependent functions", "Dependent views", "Dependent source files"}));
  // The routine's own groups search for its name cut before "ˇ"; nothing uses it but itself.
  TDepNode& below = *functions.Child(1)->Child(0);
  // Head is the name the group searches for. "add_orderˇi" is upper-cased and cut before "ˇ",
  // giving "ADD_ORDER".
  EXPECT_EQ(tree.Head(below), QStringLiteral("ADD_ORDER"));
  tree.Expand(below, source);  // no routine calls it: the group goes
  // A single Expand that finds nothing removes the group rather than leaving it empty, so two of
  // the routine's three groups remain.
  EXPECT_EQ(DepTexts(*functions.Child(1)), (QStringList{"Dependent views", "Dependent source files"}));
}

TEST(DepTreeTest, NothingLoadsWithoutConnectionOrObject) {
  TDepFakeSource source;
  DepFillShop(source);
  TDepTree tree;
  tree.Open(TDepMode::Tables, QStringLiteral("gone"));
  // "gone" has no entry in any fake map, so Expand reports no change and the placeholder stays for
  // a later try.
  EXPECT_FALSE(tree.Expand(*tree.Root().Child(0), source).changed);
  EXPECT_TRUE(TDepTree::NeedsLoad(*tree.Root().Child(0)));
  tree.Open(TDepMode::Tables, QStringLiteral("orders"));
  // The connection is dropped after Open. The counter below shows that neither this expansion nor
  // the one for "gone" put any question to the source.
  source.connected = false;
  EXPECT_FALSE(tree.Expand(*tree.Root().Child(0), source).changed);
  EXPECT_EQ(source.questions, 0);
}

TEST(DepTreeTest, StoppedLoadingLeavesTheNodeUnloaded) {
  TDepFakeSource source;
  DepFillShop(source);
  // stopCatalog makes the fake source report that loading was stopped.
  source.stopCatalog = true;
  TDepTree tree;
  tree.Open(TDepMode::Tables, QStringLiteral("orders"));
  // Child(1) is the views group. A stopped load sets stopped, changes nothing and keeps the
  // placeholder, so the group can be loaded again later.
  const TDepExpansion result = tree.Expand(*tree.Root().Child(1), source);
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.changed);
  EXPECT_TRUE(TDepTree::NeedsLoad(*tree.Root().Child(1)));
  // ExpandAll passes the stop on to its caller.
  EXPECT_TRUE(tree.ExpandAll(source).stopped);
}

TEST(DepTreeTest, GroupsStopBelowTheFifthLevel) {
  // Every view mentions the one above it: v0 ← v1 ← v2 …
  TDepFakeSource source;
  source.views[QStringLiteral("ORDERS")] = {QStringLiteral("v0")};
  // Nine more views extend the chain: view V<i> is used by v<i+1>. This gives ten views, more than
  // the depth limit lets the tree follow.
  for (int i = 0; i < 9; ++i)
    source.views[QStringLiteral("V%1").arg(i)] = {QStringLiteral("v%1").arg(i + 1)};
  TDepTree tree;
  tree.Open(TDepMode::Tables, QStringLiteral("orders"));
  // The walk starts at the root's views group, which sits at level 0.
  TDepNode* group = tree.Root().Child(1);
  QList<int> levels;
  // Each pass expands a group and moves to the views group of its first view. Levels rise by two
  // per pass (group, view, group), and the loop ends when a view gets no views group.
  while (group) {
    levels << group->Level();
    // ASSERT ends the test at once if an expansion changes nothing, so Child(0) is never read from
    // a group that did not load.
    ASSERT_TRUE(tree.Expand(*group, source).changed);
    group = DepChild(*group->Child(0), QStringLiteral("Dependent views"));
  }
  // Groups at levels 0, 2 and 4 give their views groups; the group at level 6 does not.
  EXPECT_EQ(levels, (QList<int>{0, 2, 4, 6}));
}

TEST(DepTreeTest, ReloadKeepsLiveNodesAndXmlNamesThem) {
  TDepFakeSource source;
  DepFillShop(source);
  source.views.clear();
  source.routines.clear();
  // The only routine's name has a space, capitals and the "ˇ" suffix, which shows how XML element
  // names are formed.
  source.routines[QStringLiteral("ORDERS")] = {QStringLiteral("Add Order\u02C7iu")};
  TDepTree tree;
  tree.Open(TDepMode::Tables, QStringLiteral("orders"));
  ASSERT_FALSE(tree.ExpandAll(source).stopped);
  // During ExpandAll a group that comes back empty is kept and marked with cut instead of being
  // removed as in a single Expand. deleteEmpty tells the caller that DeleteCut has work to do.
  EXPECT_TRUE(tree.Root().Child(1)->cut);  // the views group: kept, marked
  EXPECT_TRUE(tree.deleteEmpty);
  // DeleteCut drops the views group and also the source files group, which the fake source leaves
  // empty as well.
  tree.DeleteCut();
  EXPECT_EQ(DepTexts(tree.Root()), (QStringList{"Dependent tables", "Dependent functions"}));
  // Element names are the texts lower-cased, with each run of other characters turned into one
  // underscore. For example, " (" in "orders_items (fk_items_orders)" becomes one "_" and ")"
  // another. Nesting is indented four spaces per level.
  EXPECT_EQ(QString::fromUtf8(DepTreeXml(tree)),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<Treeview>\n"
                           "    <dependent_tables>\n"
                           "        <orders_items_fk_items_orders_/>\n"
                           "        <customers_fk_orders_customers_/>\n"
                           "    </dependent_tables>\n"
                           "    <dependent_functions>\n"
                           "        <add_order_iu/>\n"
                           "    </dependent_functions>\n"
                           "</Treeview>\n"));
}

TEST(DepTreeTest, SelectingGoesToRoutineViewTableOrFile) {
  TDepFakeSource source;
  DepFillShop(source);
  TDepTree tree;
  tree.Open(TDepMode::Tables, QStringLiteral("orders"));
  // Loads the tables, views and functions groups, which are the root's first three children.
  for (int i = 0; i < 3; ++i) tree.Expand(*tree.Root().Child(i), source);
  // The predicate answers false for every name, so none of these cases depends on it.
  const auto never = [](const QString&) { return false; };
  // For a routine in the root's functions group, the target's name is the row's text and its head
  // is the opened object as it was given.
  TDepTarget target = tree.TargetOf(*tree.Root().Child(2)->Child(1), never);
  EXPECT_EQ(target.kind, TDepTarget::TKind::Routine);
  EXPECT_EQ(target.name, QStringLiteral("add_order\u02C7i"));
  EXPECT_EQ(target.head, QStringLiteral("orders"));
  target = tree.TargetOf(*tree.Root().Child(1)->Child(0), never);
  EXPECT_EQ(target.kind, TDepTarget::TKind::View);
  EXPECT_EQ(target.name, QStringLiteral("v_orders"));
  // A row in the tables group, such as "customers (fk_orders_customers)", gives a Table target
  // named after the opened object, not after the row.
  target = tree.TargetOf(*tree.Root().Child(0)->Child(1), never);
  EXPECT_EQ(target.kind, TDepTarget::TKind::Table);
  EXPECT_EQ(target.name, QStringLiteral("orders"));
  // A routine found below a routine: the head is the one above it, without its flags.
  TDepNode& inner = *tree.Root().Child(2)->Child(1)->Child(0);
  // A caller row is added by hand, since the fake source has no routine that calls add_order.
  inner.Add(QStringLiteral("caller"));
  EXPECT_EQ(tree.TargetOf(*inner.Child(0), never).head, QStringLiteral("ADD_ORDER"));
  // A group row leads nowhere: its kind is None.
  EXPECT_EQ(tree.TargetOf(*tree.Root().Child(0), never).kind, TDepTarget::TKind::None);
}
} // namespace
