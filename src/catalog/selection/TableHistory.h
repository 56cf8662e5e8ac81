// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the last selected tables, oldest first, for going back.
#include <QString>
#include <QStringList>

class TTableHistory {
public:
  static constexpr int kMaxEntries = 20;

  // Appends the name unless it already is the last entry; above the limit the oldest goes.
  void Add(const QString& tableName);
  // Drops the last entry and returns the new last one (empty when none is left).
  QString Back();
  // "Back" is offered only while more than one entry exists.
  bool CanGoBack() const { return names_.size() > 1; }
  void Clear() { names_.clear(); }
  const QStringList& Names() const { return names_; }

private:
  QStringList names_;
};
