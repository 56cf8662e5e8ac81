// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/edit/DataEditUi.h"

#include "foundation/Dialogs.h"
#include "platform/Platform.h"

namespace {
// The text editor and the one-line input both use the platform's input box. The confirmation joins
// message and statement with a blank line. Addresses are opened directly, one after another. Every
// other question declines, with false or an empty choice.
TDataEditUi Defaults() {
  TDataEditUi ui;
  ui.editText = [](const QString& caption, const QString& prompt, QString& value) {
    return Platform().dialogs().inputQuery(caption, prompt, value);
  };
  ui.editBoolean = [](const QString&, const QString&, const QString&, QString&) { return false; };
  ui.selectItem = [](const QString&, const QString&, int&, const QStringList&) { return false; };
  ui.inputLine = [](const QString& caption, const QString& prompt, QString& value) {
    return Platform().dialogs().inputQuery(caption, prompt, value);
  };
  ui.confirmStatement = [](const QString& message, const QString& statement) {
    return DlgOtazka(message + QLatin1String("\n\n") + statement);
  };
  ui.editRecord = [](const QString&, QList<TInsertRow>&) { return false; };
  ui.askFill = [](TFillRequest&) { return false; };
  ui.chooseColumn = [](const QStringList&) { return QString(); };
  ui.openAddresses = [](const QStringList& addresses) {
    for (const QString& address : addresses) Platform().desktop().openUrl(address);
  };
  return ui;
}
} // namespace

TDataEditUi& DataEditUi() {
  // Built from Defaults on the first call. Later installs change this one object, so the reference
  // stays the same.
  static TDataEditUi ui = Defaults();
  return ui;
}

// Assigning fresh defaults replaces every hook installed so far; references obtained earlier now
// see the defaults.
void ResetDataEditUi() { DataEditUi() = Defaults(); }
