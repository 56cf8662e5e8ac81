// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TexportData.h"

#include "data/QueryPieces.h"
#include "platform/Platform.h"
#include "ui/WidgetNames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TexportData::TexportData(QWidget* parent) : QDialog(parent) {
  Named(this, QStringLiteral("exportData"));
  setWindowTitle(QStringLiteral("Exporting"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  lblMessage = Named(new QLabel(this), QStringLiteral("lblMessage"));
  lblDesc = Named(new QLabel(this), QStringLiteral("lblDesc"));
  // Plain text, so a query containing < or & is shown as typed rather than read as markup.
  for (QLabel* label : {lblMessage, lblDesc}) {
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
  }
  auto* buttons = new QHBoxLayout;
  // Each kind button records its kind and accepts; Cancel rejects and leaves expType as it was.
  buttons->addWidget(KindButton(QStringLiteral("btnFile"), QStringLiteral("Export to &file"), ExportToFile));
  buttons->addWidget(KindButton(QStringLiteral("btnQuery"), QStringLiteral("Export to new &query"), ExportToQuery));
  buttons->addWidget(
      KindButton(QStringLiteral("btnSecondComputer"), QStringLiteral("Export to &second computer"), ExportToSecondComputer));
  buttons->addStretch();
  auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("btnCancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMessage);
  layout->addWidget(lblDesc);
  layout->addLayout(buttons);
  setMinimumWidth(480);
}

QPushButton* TexportData::KindButton(const QString& name, const QString& caption, TExportKind kind) {
  auto* button = Named(new QPushButton(caption, this), name);
  // The kind is captured by value and stored before accept(), so when Ask() returns true, expType
  // holds the kind of the button pressed.
  connect(button, &QPushButton::clicked, this, [this, kind] {
    expType = kind;
    accept();
  });
  return button;
}

void TexportData::SetMessages(const QString& question, const QString& query) {
  lblMessage->setText(question);
  // For "select * from t WHERE a = 1" the second label reads "Condition: a = 1"; with no condition
  // it stays empty.
  const QString where = QueryWhere(query);
  lblDesc->setText(where.isEmpty() ? QString() : QStringLiteral("Condition: ") + where);
}

// Runs modally through the platform's dialog service. Only the kind buttons call accept(), so
// Cancel and closing the window give false.
bool TexportData::Ask() { return Platform().dialogs().execModal(this) == QDialog::Accepted; }
