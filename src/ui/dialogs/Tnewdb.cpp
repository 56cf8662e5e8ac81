// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/Tnewdb.h"

#include "catalog/TDb.h"
#include "catalog/connlist/TConnectionList.h"
#include "foundation/Dialogs.h"
#include "foundation/files/Files.h"
#include "platform/Platform.h"
#include "ui/WidgetNames.h"
#include "ui/dialogs/TeditDb.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One filter serves both the open and the create file dialogs: three extension patterns plus an
// all-files fallback.
const QString kSqliteFilter =
    QStringLiteral("SQLite database (*.db *.sqlite *.sqlite3);;All files (*)");
} // namespace

// Puts one large button per connection kind in a row above a right-aligned Cancel. Every kind
// button except the hidden one ends in EditDb, which closes this dialog with OK when the user
// saves.
Tnewdb::Tnewdb(TConnectionList& list, QWidget* parent) : QDialog(parent), list_(list) {
  Named(this, QStringLiteral("newdb"));
  setWindowTitle(QStringLiteral("New database"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* kinds = new QHBoxLayout;
  // Wraps KindButton, connects the click to `handler` and appends the button to the row. The
  // button is returned so a caller can hide it.
  const auto add = [&](const QString& name, const QString& caption, QStyle::StandardPixmap icon, auto handler) {
    QToolButton* button = KindButton(name, caption, icon);
    connect(button, &QToolButton::clicked, this, handler);
    kinds->addWidget(button);
    return button;
  };
  add(QStringLiteral("btnMySql"), QStringLiteral("MySQL / MariaDB"), QStyle::SP_DriveNetIcon,
      [this] { NewOfKind(TNewConnectionKind::MySql); });
  add(QStringLiteral("btnPostgres"), QStringLiteral("PostgreSQL"), QStyle::SP_DriveNetIcon,
      [this] { NewOfKind(TNewConnectionKind::Postgres); });
  add(QStringLiteral("btnMsSql"), QStringLiteral("MsSQL"), QStyle::SP_DriveNetIcon,
      [this] { NewOfKind(TNewConnectionKind::MsSql); });
  add(QStringLiteral("btnMsSqlOsAuth"), QStringLiteral("MsSQL with Os authentication"), QStyle::SP_ComputerIcon,
      [this] { NewOfKind(TNewConnectionKind::MsSqlOsAuth); });
  add(QStringLiteral("btnSqlite"), QStringLiteral("SQLite"), QStyle::SP_DriveHDIcon, [this] { OpenSqlite(); });
  add(QStringLiteral("btnCreateSqlite"), QStringLiteral("Create new SQLite"), QStyle::SP_FileIcon,
      [this] { CreateSqlite(); });
  // Kept hidden, without an action.
  add(QStringLiteral("btnMySql50"), QStringLiteral("MySQL >= 5.0"), QStyle::SP_DriveNetIcon, [] {})->hide();

  auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("btnCancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(kinds);
  layout->addLayout(bottom);
  // SetFixedSize keeps the dialog at the size its contents ask for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Each kind button gets an icon from the current style at 48×48 with the caption under it. The
// 120×100 minimum keeps the buttons close to one size whatever their caption length.
QToolButton* Tnewdb::KindButton(const QString& name, const QString& caption, QStyle::StandardPixmap icon) {
  auto* button = Named(new QToolButton(this), name);
  button->setText(caption);
  button->setIcon(style()->standardIcon(icon));
  button->setIconSize(QSize(48, 48));
  button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  button->setMinimumSize(120, 100);
  return button;
}

// The editor receives the prepared record's fields through Assign. Unless it is accepted, nothing
// is registered and `prepared` is released on return. On OK the edited values go into a new
// record, the list takes ownership of it, and `added_` keeps the pointer AddConnection returns.
bool Tnewdb::EditDb(std::unique_ptr<TDb> prepared) {
  TeditDb editor(this);
  editor.Assign(*prepared);
  // The modal run goes through the platform's dialog service rather than the editor's own exec.
  if (Platform().dialogs().execModal(&editor) != QDialog::Accepted) return false;
  auto record = std::make_unique<TDb>();
  editor.AssignTo(*record);
  added_ = list_.AddConnection(std::move(record));
  accept();
  return true;
}

// EditDb's result is not needed here: on success EditDb has already closed this dialog with
// accept.
void Tnewdb::NewOfKind(TNewConnectionKind kind) { EditDb(NewConnectionRecord(kind)); }

void Tnewdb::OpenSqlite() {
  const QString file = Platform().fileDialogs().getOpenFileName(QStringLiteral("Open SQLite"), GetPersonalFolder(),
                                                                kSqliteFilter);
  // An empty name means the file dialog was cancelled; nothing changes.
  if (file.isEmpty()) return;
  EditDb(NewConnectionRecord(TNewConnectionKind::Sqlite, file));
}

void Tnewdb::CreateSqlite() {
  const QString chosen = Platform().fileDialogs().getSaveFileName(QStringLiteral("Create SQLite database"),
                                                                  GetPersonalFolder(), kSqliteFilter);
  // An empty name means the save dialog was cancelled; no file is created.
  if (chosen.isEmpty()) return;
  // The save dialog asked about the name chosen; a file the added extension names is asked
  // about here.
  const QString file = NewSqliteFileName(chosen);
  // The question is asked only when NewSqliteFileName produced a different name that already
  // exists on disk. An unchanged name was already confirmed by the save dialog.
  if (file != chosen && QFileInfo::exists(file) &&
      !DlgOtazka(file + QStringLiteral(" already exists. Replace it?"))) {
    return;
  }
  QString error;
  // On failure the error text is shown and no connection record is prepared.
  if (!CreateEmptySqliteFile(file, &error)) {
    DlgChyba(error);
    return;
  }
  EditDb(NewConnectionRecord(TNewConnectionKind::Sqlite, file));
}
