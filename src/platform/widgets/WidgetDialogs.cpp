// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/WidgetDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>

// Anything that is not a QDialog, null included, returns 0 without being shown; otherwise the
// result of the dialog's exec is returned.
int TWidgetDialogs::execModal(QObject* dialog) {
  auto* modal = qobject_cast<QDialog*>(dialog);
  return modal ? modal->exec() : 0;
}

// On cancel `value` keeps what the caller passed, which was also the dialog's starting text.
bool TWidgetDialogs::inputQuery(const QString& caption, const QString& prompt, QString& value) {
  bool ok = false;
  const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                             QLineEdit::Normal, value, &ok);
  if (ok) value = text;
  return ok;
}
