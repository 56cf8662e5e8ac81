// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/connlist/ConnectionGridRow.h"

#include "catalog/TDb.h"
#include "foundation/grid/TStringGrid.h"
#include "foundation/text/Numbers.h"

QStringList ConnectionGridHeader() {
  // Eleven texts in TConnectionColumn order; the empty headers belong to the size and the two
  // dependency columns.
  return {QStringLiteral("ON"),       QStringLiteral("Name"),     QString(),
          QStringLiteral("Host"),     QStringLiteral("User"),     QStringLiteral("Database"),
          QStringLiteral("Password"), QStringLiteral("DriverId"), QStringLiteral("ID"),
          QString(),                  QString()};
}

QString MaskedPassword(const QString& password) {
  // The mask does not vary with the password's length, so the grid shows only whether a password
  // exists.
  return password.isEmpty() ? QString() : QStringLiteral("*******");
}

void assignToStringGrid(const TDb& db, TStringGrid& grid, int row) {
  // The cells must follow TConnectionColumn order. active is written as a number so that
  // WriteCellToDb can read it back through Vll.
  grid.SetRowCells(row, {QString::number(db.active), db.name, QString(), db.hostIp, db.user, db.database,
                         MaskedPassword(db.password), db.driverId, db.id, db.depDirectory, db.depMask});
}

void WriteCellToDb(TDb& db, int col, const QString& text) {
  switch (col) {
  // Vll turns the cell text into a number that is cast to int, so "1" sets active to 1.
  case kColOn: db.active = static_cast<int>(Vll(text)); break;
  case kColName: db.name = text; break;
  case kColHost: db.hostIp = text; break;
  case kColUser: db.user = text; break;
  case kColDatabase: db.database = text; break;
  case kColDriverId: db.driverId = text; break;
  case kColId: db.id = text; break;
  default: break;  // the size, the password's mask and the dependency settings stay
  }
}
