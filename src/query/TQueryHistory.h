// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statement history of the query tabs of one connection: whole statements, newest
// first, no duplicates, at most 30, kept in the connection's folder in the file ".txt",
// one entry a line. An entry keeps the statement's line structure: each line break is
// stored as a tab, and choosing the entry turns the tabs back into line breaks (so a line
// comment still ends where it ended).
#include <QString>
#include <QStringList>

class TQueryHistory {
public:
  static constexpr int maxEntries = 30;

  // Loads the history of a connection (by its id); an empty id gives an empty history that
  // is never saved.
  void Load(const QString& dbId);
  // Puts the statement first (an equal older entry removed, the list cut to 30) and saves
  // the file. A blank statement is not added. False when the file could not be written.
  bool Add(const QString& statement);
  // The entries, newest first, as stored.
  QStringList Items() const { return items_; }
  QString FileName() const { return file_; }

  // The stored form of a statement: every line break (CR LF, LF or CR) as a tab.
  static QString ToEntry(const QString& statement);
  // The statement of an entry for the editor: every tab as CR LF.
  static QString ToStatement(const QString& entry);

private:
  QString file_;
  QStringList items_;
};
