// SPDX-License-Identifier: GPL-3.0-or-later
// The export question with its condition, and the column exporter headless: typing
// regenerates the results, closing keeps the template once, reopening shows it first.
#include "ui/dialogs/TExportColumns.h"
#include "ui/dialogs/TexportData.h"

#include "query/export/ColumnTemplateHistory.h"
#include "support/DialogSeams.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Only the scripted dialogs and boxes of TDialogSeamsTest are used. Each handler stands in for the
// user of one modal dialog.
class ExportDialogsTest : public TDialogSeamsTest {};

// SetMessages keeps the text after WHERE as the condition and clears it when the query has none.
// Ask reports whether an export was chosen and puts its kind in expType.
TEST_F(ExportDialogsTest, TheConditionIsTheTextAfterWhere) {
  TexportData dialog;
  dialog.SetMessages(QStringLiteral("Export table `t` as Update"), QStringLiteral("SELECT * FROM t WHERE a = 1 AND b > 2"));
  EXPECT_EQ(dialog.lblMessage->text(), QStringLiteral("Export table `t` as Update"));
  EXPECT_EQ(dialog.lblDesc->text(), QStringLiteral("Condition: a = 1 AND b > 2"));
  dialog.SetMessages(QStringLiteral("q"), QStringLiteral("SELECT * FROM t"));
  EXPECT_EQ(dialog.lblDesc->text(), QString());
  EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("btnSecondComputer"))->isHidden());  // the transfer is offered
  dialogs->handlers.emplace_back([](QObject* shown) {
    shown->findChild<QPushButton*>(QStringLiteral("btnQuery"))->click();
    return qobject_cast<QDialog*>(shown)->result();
  });
  EXPECT_TRUE(dialog.Ask());
  EXPECT_EQ(dialog.expType, TexportData::ExportToQuery);
  // A handler that returns Rejected without pressing any button makes Ask return false.
  dialogs->handlers.emplace_back([](QObject*) { return int(QDialog::Rejected); });
  EXPECT_FALSE(dialog.Ask());
}

TEST_F(ExportDialogsTest, ColumnExporterRegeneratesAndKeepsAMultiLineTemplateOnce) {
  // Starting with no saved history lets the first round see the default template.
  QFile::remove(ColumnTemplateHistoryPath());
  const QString typed = QStringLiteral("<#row>%column%,</#row>\nFROM %table%");
  // In the two rounds, the second dialog must open with the template typed in the first. Accepting
  // the same text again must not store it twice.
  for (int round = 0; round < 2; ++round) {
    TExportColumns dialog;
    dialog.table = QStringLiteral("Customers");
    dialog.columns = QStringList{QStringLiteral("Id"), QStringLiteral("Name")};
    dialogs->handlers.emplace_back([&](QObject*) {
      EXPECT_EQ(dialog.mResults->toPlainText(), QStringLiteral("Id, Name"));
      EXPECT_TRUE(dialog.pnlDef->isHidden());
      dialog.rbDefined->setChecked(true);
      EXPECT_FALSE(dialog.pnlDef->isHidden());
      // The newest template comes first: the default at first, the one typed afterwards.
      EXPECT_EQ(dialog.mResults->toPlainText(),
                round == 0 ? QStringLiteral("ID = \"\";\nNAME = \"\";") : QStringLiteral("id,\nname,\nFROM customers"));
      // The results regenerate as soon as the text is set. The row part "%column%," repeats once
      // per column with the names lowercased, and %table% becomes customers, giving
      // "id,\nname,\nFROM customers".
      dialog.mDefinition->setPlainText(typed);
      EXPECT_EQ(dialog.mResults->toPlainText(), QStringLiteral("id,\nname,\nFROM customers"));
      return int(QDialog::Accepted);
    });
    dialog.Execute();
  }
  const QStringList history = LoadColumnTemplates(ColumnTemplateHistoryPath());
  // After two rounds the history holds four entries. The typed template is at the front, with its
  // line break stored as <#br>.
  ASSERT_EQ(history.size(), 4);
  EXPECT_EQ(history.first(), QStringLiteral("<#row>%column%,</#row><#br>FROM %table%"));

  TExportColumns reopened;
  reopened.table = QStringLiteral("Customers");
  // Prepared puts the newest template into the definition with its real line break restored.
  reopened.Prepared();
  EXPECT_EQ(reopened.mDefinition->toPlainText(), typed);
}
} // namespace
