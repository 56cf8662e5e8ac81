// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/DataEditDialogs.h"

#include "data/edit/DataEditCommands.h"
#include "data/edit/DataEditUi.h"
#include "data/widgets/TInputMemoBox.h"
#include "data/widgets/TfillValues.h"
#include "data/widgets/Tgotof.h"
#include "data/widgets/TinsertRec.h"
#include "data/widgets/TopenUrl.h"

namespace {
// The shared windows, created on first use and kept for the whole run.
template <typename T>
T& Shared() {
  // Each type's window is made with new on the first call and never deleted. One window per type
  // therefore keeps its state between uses for the whole run.
  static T* window = new T;
  return *window;
}
} // namespace

void InstallDataEditDialogs() {
  TDataEditUi& ui = DataEditUi();
  // The text, boolean and choice editors all go through the one InputMemoBoxDialog. The other
  // questions use their own shared windows.
  ui.editText = [](const QString& caption, const QString& prompt, QString& value) {
    return InputMemoBoxDialog().InputMemoQuery(caption, prompt, value);
  };
  ui.editBoolean = [](const QString& caption, const QString& prompt, const QString& nullMarker, QString& value) {
    return InputMemoBoxDialog().InputCheckBoxQuery(caption, prompt, nullMarker, value);
  };
  ui.selectItem = [](const QString& caption, const QString& prompt, int& index, const QStringList& items) {
    return InputMemoBoxDialog().InputSelectQuery(caption, prompt, index, items);
  };
  ui.editRecord = [](const QString& tableName, QList<TInsertRow>& rows) { return Shared<TinsertRec>().Edit(tableName, rows); };
  ui.askFill = [](TFillRequest& request) { return Shared<TfillValues>().Ask(request); };
  ui.chooseColumn = [](const QStringList& entries) { return Shared<Tgotof>().Choose(entries); };
  ui.openAddresses = [](const QStringList& addresses) { Shared<TopenUrl>().Run(addresses); };
  // The commands are installed last, after every question hook above has been set.
  InstallDataEditCommands();
}
