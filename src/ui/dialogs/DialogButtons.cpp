// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/DialogButtons.h"

#include "ui/WidgetNames.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

// The box is a child of the dialog. The accepting button is the default, so Enter presses it; the
// box's accepted and rejected signals close the dialog with the matching result, and the accepting
// button is returned to the caller.
QPushButton* AddAcceptCancelButtons(QDialog& dialog, QBoxLayout& layout, const QString& caption, const QString& name) {
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* accept = Named(buttons->addButton(caption, QDialogButtonBox::AcceptRole), name);
  accept->setDefault(true);
  Named(buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole), QStringLiteral("btnCancel"));
  layout.addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return accept;
}
