// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TnewIndex.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the two check boxes, the checkable column list and the button row. "Add index" starts
// disabled and only UpdateAddButton turns it on, so the dialog cannot be accepted before a column
// is ticked.
TnewIndex::TnewIndex(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("newIndex"));
  setWindowTitle(QStringLiteral("New index"));
  auto* layout = new QVBoxLayout(this);
  cbPK = new QCheckBox(QStringLiteral("Primary key"), this);
  cbPK->setObjectName(QStringLiteral("cbPK"));
  cbUnique = new QCheckBox(QStringLiteral("Unique"), this);
  cbUnique->setObjectName(QStringLiteral("cbUnique"));
  columns = new QListWidget(this);
  columns->setObjectName(QStringLiteral("columns"));
  columns->setAccessibleName(QStringLiteral("Columns"));
  layout->addWidget(cbPK);
  layout->addWidget(cbUnique);
  layout->addWidget(columns);
  auto* buttons = new QDialogButtonBox(this);
  btnAddIndex = buttons->addButton(QStringLiteral("Add index"), QDialogButtonBox::AcceptRole);
  btnAddIndex->setObjectName(QStringLiteral("btnAddIndex"));
  btnAddIndex->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // itemChanged fires whenever a row's check state is toggled, so the button follows each tick and
  // untick as the user clicks.
  connect(columns, &QListWidget::itemChanged, this, &TnewIndex::UpdateAddButton);
  layout->addWidget(buttons);
  btnAddIndex->setEnabled(false);
}

// Clearing first makes a second call replace the list instead of appending to it. Both boxes are
// reset as well, so each use starts with nothing checked. With an empty `names` the list stays
// empty and the button stays disabled.
void TnewIndex::SetColumns(const QStringList& names) {
  columns->clear();
  for (const QString& name : names) {
    auto* item = new QListWidgetItem(name, columns);
    // Without the user-checkable flag the row shows no box and cannot be ticked.
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  cbPK->setChecked(false);
  cbUnique->setChecked(false);
  // Sets the button for the fresh, all-unchecked list. For example, a button left enabled by the
  // previous table's list goes back to disabled here.
  UpdateAddButton();
}

// Walks the rows top to bottom, so the result follows the list's order, not the order of the
// clicks.
QStringList TnewIndex::CheckedColumns() const {
  QStringList checked;
  for (int i = 0; i < columns->count(); ++i)
    if (columns->item(i)->checkState() == Qt::Checked) checked << columns->item(i)->text();
  return checked;
}

// Enabled while at least one column is checked. For example, ticking one of three columns enables
// it, and unticking that one disables it again.
void TnewIndex::UpdateAddButton() { btnAddIndex->setEnabled(!CheckedColumns().isEmpty()); }
