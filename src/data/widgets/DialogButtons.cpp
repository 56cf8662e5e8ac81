// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* AcceptCancelRow(QDialog& dialog, const QString& acceptCaption, const QString& acceptName, QPushButton*& accept,
                             QPushButton*& cancel) {
  // Both buttons are parented to the dialog, which owns them. The returned row has no parent until
  // the caller adds it to a layout.
  accept = new QPushButton(acceptCaption, &dialog);
  accept->setObjectName(acceptName);
  cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  cancel->setObjectName(QStringLiteral("btnCancel"));
  // Accept and Cancel end the dialog as Accepted and Rejected, which is what an exec-style run
  // returns.
  QObject::connect(accept, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(accept);
  row->addWidget(cancel);
  return row;
}
