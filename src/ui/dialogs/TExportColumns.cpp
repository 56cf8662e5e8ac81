// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TExportColumns.h"

#include "platform/Platform.h"
#include "query/export/ColumnTemplate.h"
#include "query/export/ColumnTemplateHistory.h"
#include "ui/WidgetNames.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

TExportColumns::TExportColumns(QWidget* parent) : QDialog(parent) {
  Named(this, QStringLiteral("ExportColumns"));
  setWindowTitle(QStringLiteral("ExportColumns"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  auto* group = Named(new QGroupBox(QStringLiteral("Export columns:"), this), QStringLiteral("rbExport"));
  rbExport = new QButtonGroup(this);
  rbComma = Named(new QRadioButton(QStringLiteral("comma separated text"), group), QStringLiteral("rbComma"));
  rbDefined = Named(new QRadioButton(QStringLiteral("defined text"), group), QStringLiteral("rbDefined"));
  // Ids 0 and 1 are the values Regenerate and Closed test through checkedId.
  rbExport->addButton(rbComma, 0);
  rbExport->addButton(rbDefined, 1);
  auto* choices = new QHBoxLayout(group);
  choices->addWidget(rbComma);
  choices->addWidget(rbDefined);
  choices->addStretch();
  // Only the button that becomes checked regenerates, so a switch regenerates once, not twice.
  connect(rbExport, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) Regenerate();
  });

  pnlDef = Named(new QWidget(this), QStringLiteral("pnlDef"));
  history = Named(new QComboBox(pnlDef), QStringLiteral("history"), QStringLiteral("Templates used before"));
  history->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // activated comes only from the user's choice, not from setCurrentIndex in HistoryChosen.
  connect(history, &QComboBox::activated, this, &TExportColumns::HistoryChosen);
  mDefinition = Named(new QPlainTextEdit(pnlDef), QStringLiteral("mDefinition"), QStringLiteral("Line definition"));
  mDefinition->setFont(fixed);
  // Every edit of the template regenerates the results.
  connect(mDefinition, &QPlainTextEdit::textChanged, this, &TExportColumns::Regenerate);
  auto* def = new QVBoxLayout(pnlDef);
  def->setContentsMargins(0, 0, 0, 0);
  def->addWidget(new QLabel(QStringLiteral("Line definition:"), pnlDef));
  def->addWidget(history);
  def->addWidget(mDefinition);

  mResults = Named(new QPlainTextEdit(this), QStringLiteral("mResults"), QStringLiteral("Results"));
  mResults->setFont(fixed);
  mResults->setReadOnly(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(pnlDef, 1);
  layout->addWidget(new QLabel(QStringLiteral("Results:"), this));
  layout->addWidget(mResults, 2);
  resize(640, 520);
}

void TExportColumns::Execute() {
  // Closed runs whether the dialog was accepted or cancelled.
  Prepared();
  Platform().dialogs().execModal(this);
  Closed();
}

void TExportColumns::Prepared() {
  // On the first showing nothing is checked. The blocker keeps idToggled from regenerating here,
  // and HistoryChosen(0) regenerates when the history has an entry.
  if (rbExport->checkedId() < 0) {
    const QSignalBlocker blocker(rbExport);
    rbComma->setChecked(true);
  }
  // The history is reloaded from its file on every showing, and the combo is refilled from it.
  templates_ = LoadColumnTemplates(ColumnTemplateHistoryPath());
  history->clear();
  history->addItems(templates_);
  HistoryChosen(0);
}

void TExportColumns::HistoryChosen(int index) {
  // An index outside the list, including -1 from an empty combo, is ignored.
  if (index < 0 || index >= templates_.size()) return;
  history->setCurrentIndex(index);
  // The blocker stops textChanged from regenerating while the text is set; Regenerate is then
  // called once.
  const QSignalBlocker blocker(mDefinition);
  mDefinition->setPlainText(EditedColumnTemplate(templates_[index]));
  Regenerate();
}

void TExportColumns::Regenerate() {
  const bool defined = rbExport->checkedId() == 1;
  // The template panel shows only for "defined text".
  pnlDef->setVisible(defined);
  QString results =
      defined ? ExpandColumnTemplate(mDefinition->toPlainText(), table, columns) : CommaSeparatedColumns(columns);
  // The editor keeps LF between lines.
  mResults->setPlainText(results.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TExportColumns::Closed() {
  // Only "defined text" templates are kept.
  if (rbExport->checkedId() != 1) return;
  const QString stored = StoredColumnTemplate(mDefinition->toPlainText());
  // When AddColumnTemplate reports no change, neither the combo nor the file is touched.
  if (!AddColumnTemplate(templates_, stored)) return;
  // The new entry goes on top; the combo is then cut from the end down to the list's size.
  history->insertItem(0, stored);
  while (history->count() > templates_.size()) history->removeItem(history->count() - 1);
  history->setCurrentIndex(0);
  SaveColumnTemplates(ColumnTemplateHistoryPath(), templates_);
}
