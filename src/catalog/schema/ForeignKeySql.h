// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Statements that add and drop foreign keys, real and virtual, with the run dialog's titles.
#include <QList>
#include <QString>
#include <optional>

class TDb;
class TFk;

// One row of the constraint dialog: a column of the table and the column it references.
struct TColumnPair {
  QString column;
  QString refColumn;
};

// The choices of "On delete:".
QStringList OnDeleteChoices();

// "FK_" + table + "_" + random + "_" + refTable (not quoted yet).
QString FkConstraintName(const QString& table, const QString& refTable, int random);
// The new columns of the pairs, each of the type of its referenced column, one batch each
// ("GO" after every statement). Nothing when a referenced column is not a column of
// refTable.
std::optional<QString> SqlAutoCreateColumns(TDb& db, const QString& table, const QString& refTable, const QList<TColumnPair>& pairs);
// ADD CONSTRAINT FK_… FOREIGN KEY … REFERENCES … ON DELETE onDelete. MS SQL knows no
// RESTRICT: there it is NO ACTION, which refuses the delete the same way.
QString SqlCreateFk(const TDb& db, const QString& table, const QString& refTable, const QList<TColumnPair>& pairs,
                    const QString& onDelete, int random);

// The whole number of a virtual key's constraint name ("CONSTRAINT_FAKE_" + id); nothing
// for any other name.
std::optional<qint64> FakeKeyId(const QString& constraint);
// Drops the key: a virtual key's pairs and row from the program's tables (SQLite has no
// cascade); a real key by DROP FOREIGN KEY (MySQL) or DROP constraint. Empty for a virtual
// key whose name holds no whole number.
QString SqlDropConstraint(const TDb& db, const TFk& fk);
// "Delete constraint" + CR + table (columns) => referenced table (columns).
QString DropConstraintTitle(const TFk& fk);
