// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "New database": one button per kind of connection. Each prepares a record of its kind
// and opens "Database" on it; saving there registers the connection in the connection list
// and closes this dialog with OK.
#include "catalog/connlist/NewConnectionRecord.h"

#include <QDialog>
#include <QStyle>
#include <memory>

class QToolButton;
class TConnectionList;
class TDb;

class Tnewdb : public QDialog {
  Q_OBJECT
public:
  explicit Tnewdb(TConnectionList& list, QWidget* parent = nullptr);

  // Opens "Database" on the prepared record; on OK the connection is registered (appended
  // to the list, selected, saved) and this dialog closes with OK. The prepared record is
  // discarded either way.
  bool EditDb(std::unique_ptr<TDb> prepared);
  // The connection the last successful EditDb registered.
  TDb* Added() const { return added_; }

private:
  QToolButton* KindButton(const QString& name, const QString& caption, QStyle::StandardPixmap icon);
  void NewOfKind(TNewConnectionKind kind);
  void OpenSqlite();
  void CreateSqlite();

  TConnectionList& list_;
  TDb* added_ = nullptr;
};
