// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One sampled statement of the server's process list: what the server reported, how many
// samples were merged into it, and the statement's shape (its text without quoted values
// and digits) and the tables it names.
#include <QString>
#include <QStringList>

class TProcess {
public:
  QString id;  // identity of the sampled process
  QString DbName;
  QString User;
  QString Host;
  QString Db;
  QString Command;
  QString State;
  QString Progress;
  QString Time;  // elapsed time as decimal text
  QString Info;  // the statement text
  int count = 1;  // how many samples were merged into this record

  // The statement's shape: every span from one "'" through the next removed, then every
  // digit (also inside names); an unmatched quote keeps the rest of the text.
  QString sql() const;
  // The names that follow FROM, INTO, UPDATE or JOIN and one blank, up to the next blank,
  // after "[", "]" and "`" were removed.
  QStringList Tables() const;
  QString TablesCsv() const;
  // The elapsed time as a whole number (0 when it does not read as one).
  qint64 TimeValue() const;

  // Removes every ASCII digit from `text`.
  static void RemoveNumbers(QString& text);
};
