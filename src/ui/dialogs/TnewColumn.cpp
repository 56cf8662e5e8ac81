// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TnewColumn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Only builds the controls; callers fill the public fields before showing it and read them back
// once it is accepted.
TnewColumn::TnewColumn(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("newColumn"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  lblTable = new QLabel(this);
  lblTable->setObjectName(QStringLiteral("lblTable"));
  // Bold is taken from the label's own font, so only the weight of the table name changes.
  QFont bold = lblTable->font();
  bold.setBold(true);
  lblTable->setFont(bold);
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setAccessibleName(QStringLiteral("Column name"));
  edtType = new QLineEdit(this);
  edtType->setObjectName(QStringLiteral("edtType"));
  edtType->setAccessibleName(QStringLiteral("Type"));
  cbbDefaultValue = new QComboBox(this);
  cbbDefaultValue->setObjectName(QStringLiteral("cbbDefaultValue"));
  // Editable, so a default value that is not in the list can be typed.
  cbbDefaultValue->setEditable(true);
  cbbDefaultValue->setAccessibleName(QStringLiteral("Default value"));
  cbNullAble = new QCheckBox(QStringLiteral("accept NULL values"), this);
  cbNullAble->setObjectName(QStringLiteral("cbNullAble"));
  form->addRow(QStringLiteral("Table:"), lblTable);
  form->addRow(QStringLiteral("Column name:"), edtName);
  form->addRow(QStringLiteral("Type:"), edtType);
  form->addRow(QStringLiteral("Default value:"), cbbDefaultValue);
  // An empty label puts the checkbox in the field column, under the boxes above it.
  form->addRow(QString(), cbNullAble);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(this);
  // Run it is the accept button and the default, so Enter accepts. The dialog checks nothing
  // itself; the caller acts on the Accepted result.
  QPushButton* run = buttons->addButton(QStringLiteral("Run it"), QDialogButtonBox::AcceptRole);
  run->setObjectName(QStringLiteral("btnRunIt"));
  run->setDefault(true);
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setSizeGripEnabled(false);
}
