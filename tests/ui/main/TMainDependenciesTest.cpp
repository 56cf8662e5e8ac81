// SPDX-License-Identifier: GPL-3.0-or-later
// The dependency panel in the main window on the demo shop: opening in place of the lists,
// going to what a node names, the "Editor" page of a source file, "Save to xml", "x" and the
// configuration of the source folder.
#include "DemoShopWindow.h"

#include "catalog/TDb.h"
#include "catalog/dependencies/DepTree.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedFileDialogs.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/TDependencyEditor.h"
#include "ui/main/TDependencyPanel.h"
#include "ui/main/TFunctionsPage.h"
#include "ui/main/TTablePages.h"
#include "ui/main/TTablesPage.h"

#include <QFile>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {
// Looks only at direct children and returns the first one whose column 0 matches; nullptr when
// none does.
QTreeWidgetItem* DepItem(QTreeWidgetItem* parent, const QString& text) {
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == text) return parent->child(i);
  return nullptr;
}

// Returns empty bytes when the file cannot be opened, so a file that is missing never equals the
// expected content.
QByteArray DepBytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TMainDependenciesTest : public TDemoShopWindowTest {
protected:
  // Points the database's dependency search at a temporary folder with the mask *.sql and writes
  // one source file with LF line ends and a tab. The editor later shows it with CRLF, and saving
  // writes LF back.
  void SetUp() override {
    TDemoShopWindowTest::SetUp();
    auto files = std::make_unique<TScriptedFileDialogs>();
    fileDialogs = files.get();
    Platform().setFileDialogs(std::move(files));
    db->depDirectory = sources.path();
    db->depMask = QStringLiteral("*.sql");
    QFile file(sources.filePath(QStringLiteral("orders.sql")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("select *\tfrom orders\nwhere id = 1\n");
  }
  // The panel belongs to the main window; the fixture only borrows it.
  TDependencyPanel& Panel() const { return *main->DependencyPanel(); }
  // Searches only the tree's top-level groups.
  QTreeWidgetItem* Top(const QString& text) const { return DepItem(Panel().TreeView()->invisibleRootItem(), text); }
  // The table is selected first, so the search runs on orders.
  void OpenOnOrders() {
    main->SelectTable(QStringLiteral("orders"));
    main->RunSchemaItem(TSchemaItem::SearchDependencies);
  }

  QTemporaryDir sources;
  TScriptedFileDialogs* fileDialogs = nullptr;
};

TEST_F(TMainDependenciesTest, OpensInPlaceOfTheListsAndLoadsOnExpansion) {
  OpenOnOrders();
  EXPECT_FALSE(Panel().isHidden());
  EXPECT_TRUE(main->TablesPage()->ListPanel()->isHidden());
  EXPECT_TRUE(main->FunctionsPage()->ListPanel()->isHidden());
  EXPECT_EQ(Panel().ObjectLabel()->text(), QStringLiteral("orders"));
  EXPECT_EQ(Panel().ModeLabel()->text(), QStringLiteral("tables"));
  QTreeWidgetItem* tables = Top(QStringLiteral("Dependent tables"));
  ASSERT_NE(tables, nullptr);
  // An unexpanded group holds a single "Loading..." child, and expanding it fills in the real
  // nodes.
  EXPECT_EQ(tables->child(0)->text(0), QStringLiteral("Loading..."));
  tables->setExpanded(true);
  ASSERT_GE(tables->childCount(), 1);
  EXPECT_TRUE(tables->child(0)->text(0).startsWith(QStringLiteral("order_items (")));

  // The view: the "Definition" page with the view.
  QTreeWidgetItem* views = Top(QStringLiteral("Dependent views"));
  views->setExpanded(true);
  ASSERT_NE(DepItem(views, QStringLiteral("order_totals")), nullptr);
  // Picking a view node selects that view in the tables list and opens its "Definition" page.
  Panel().TreeView()->setCurrentItem(DepItem(views, QStringLiteral("order_totals")));
  EXPECT_EQ(main->GetSelectedTable()->Name, QStringLiteral("order_totals"));
  EXPECT_EQ(main->TablesPage()->Pages()->currentWidget(), main->TablesPage()->Pages()->DefinitionPage());
  // A referencing table: the object table's keys.
  Panel().TreeView()->setCurrentItem(tables->child(0));
  EXPECT_EQ(main->GetSelectedTable()->Name, QStringLiteral("orders"));
  EXPECT_EQ(main->TablesPage()->Pages()->currentWidget(), main->TablesPage()->Pages()->ForeignKeysPage());
  // SQLite has no routines: that group vanished once expanded.
  if (QTreeWidgetItem* functions = Top(QStringLiteral("Dependent functions"))) functions->setExpanded(true);
  EXPECT_EQ(Top(QStringLiteral("Dependent functions")), nullptr);

  // "x": the lists come back and the table is selected.
  Panel().CloseButton()->click();
  EXPECT_TRUE(Panel().isHidden());
  EXPECT_FALSE(main->TablesPage()->ListPanel()->isHidden());
  EXPECT_FALSE(main->FunctionsPage()->ListPanel()->isHidden());
}

TEST_F(TMainDependenciesTest, FileOpensInTheEditorAndSavesItsOwnForm) {
  OpenOnOrders();
  QTreeWidgetItem* files = Top(QStringLiteral("Dependent source files"));
  files->setExpanded(true);
  QTreeWidgetItem* folder = files->child(0);
  ASSERT_NE(folder, nullptr);
  // The source files group lists folders first, shown by their full path.
  EXPECT_EQ(folder->text(0), sources.path());
  folder->setExpanded(true);
  QTreeWidgetItem* file = DepItem(folder, QStringLiteral("orders.sql"));
  ASSERT_NE(file, nullptr);
  Panel().TreeView()->setCurrentItem(file);
  const QString path = sources.filePath(QStringLiteral("orders.sql"));
  EXPECT_EQ(main->GetSelectedDepFile(), path);
  TDependencyEditor& editor = *main->DependencyEditor();
  EXPECT_EQ(main->MainPages()->currentWidget(), &editor);
  // Its tab shows while the page is current (a hidden current tab leaves a scrap of caption).
  const int editorTab = main->MainPages()->indexOf(&editor);
  EXPECT_TRUE(main->MainPages()->isTabVisible(editorTab));
  // Each LF in the file appears as CRLF in the editor.
  EXPECT_EQ(editor.Editor()->text(), QStringLiteral("select *\tfrom orders\r\nwhere id = 1\r\n"));
  EXPECT_FALSE(editor.Modified());

  editor.Editor()->append(QStringLiteral("-- checked\r\n"));
  EXPECT_TRUE(editor.Modified());
  // "Save" writes the loaded file even when another node is selected meanwhile.
  Panel().TreeView()->setCurrentItem(folder);
  editor.SaveButton()->click();
  EXPECT_FALSE(editor.Modified());
  EXPECT_EQ(DepBytesOf(path), QByteArray("select *\tfrom orders\nwhere id = 1\n-- checked\n"));

  // A changed file is offered for saving before "x" leaves it; the "Tables" page comes back.
  editor.Editor()->append(QStringLiteral("-- more\r\n"));
  // The queued "No" declines the save offered on closing, so the bytes on disk stay as last saved.
  boxes->queueAnswer(mrNo);
  Panel().CloseButton()->click();
  ASSERT_EQ(boxes->shown.size(), 1);
  EXPECT_TRUE(boxes->shown.at(0).text.contains(path));
  EXPECT_EQ(main->MainPages()->currentWidget(), main->TablesPage());
  // Leaving the file hides the editor tab again.
  EXPECT_FALSE(main->MainPages()->isTabVisible(editorTab));
  EXPECT_EQ(DepBytesOf(path), QByteArray("select *\tfrom orders\nwhere id = 1\n-- checked\n"));
}

TEST_F(TMainDependenciesTest, SaveToXmlWritesTheReloadedTree) {
  OpenOnOrders();
  const QString target = sources.filePath(QStringLiteral("deps"));
  // The dialog answer has no extension; the file is looked for with ".xml" added.
  fileDialogs->answers.push_back({target});
  Panel().SaveXmlButton()->click();
  const QString xml = QString::fromUtf8(DepBytesOf(target + QStringLiteral(".xml")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<Treeview>"))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("<order_totals")));
  // The source file node is written as an element with the dot replaced by an underscore.
  EXPECT_TRUE(xml.contains(QStringLiteral("<orders_sql/>")));
  EXPECT_FALSE(xml.contains(QStringLiteral("dependent_functions")));
  // The tree shows what was saved: live nodes only, top-level ones expanded.
  EXPECT_EQ(Top(QStringLiteral("Dependent functions")), nullptr);
  EXPECT_TRUE(Top(QStringLiteral("Dependent tables"))->isExpanded());
}

TEST_F(TMainDependenciesTest, ConfigurationStoresFolderAndMaskWithoutReloadingTables) {
  OpenOnOrders();
  // The connection state and the table list pointer are recorded to show that storing the
  // configuration neither reconnects nor rebuilds the list.
  const int active = db->active;
  const TTableList* tables = db->tables.get();
  auto* dialogs = static_cast<TScriptedDialogs*>(&Platform().dialogs());
  // The scripted dialog handler fills the two fields by object name and accepts.
  dialogs->handlers.emplace_back([](QObject* dialog) {
    dialog->findChild<QLineEdit*>(QStringLiteral("SrchDep"))->setText(QStringLiteral("/srv/app"));
    dialog->findChild<QLineEdit*>(QStringLiteral("SrchMask"))->setText(QStringLiteral("*.pas; *.dfm"));
    return int(QDialog::Accepted);
  });
  // The popup's first action opens the source folder configuration.
  Panel().PopupMenu()->actions().at(0)->trigger();
  EXPECT_EQ(db->depDirectory, QStringLiteral("/srv/app"));
  EXPECT_EQ(db->depMask, QStringLiteral("*.pas; *.dfm"));
  EXPECT_EQ(db->active, active);
  EXPECT_EQ(db->tables.get(), tables);  // no reload
  // The panel stays open after the configuration is stored.
  EXPECT_FALSE(Panel().isHidden());
}
} // namespace
