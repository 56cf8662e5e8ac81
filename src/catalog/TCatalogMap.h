// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A catalog cache keyed by table name: table name → the owned list of that table's
// records. Lists are kept under the name exactly as the catalog reports it, so two tables
// whose names differ only in letter case (a case-sensitive server) keep separate lists; a
// look-up takes the exact name first and otherwise a name that differs only in letter case.
// Lists and their records stay where they are until the map is discarded.
#include <QString>
#include <map>
#include <memory>
#include <vector>

template <class T>
class TCatalogMap {
public:
  using List = std::vector<std::unique_ptr<T>>;

  // The list under `name` (letter case ignored when there is no exact match), or nullptr.
  List* Find(const QString& name) {
    const auto exact = lists_.find(name);
    if (exact != lists_.end()) return &exact->second;
    for (auto& [key, list] : lists_)
      if (key.compare(name, Qt::CaseInsensitive) == 0) return &list;
    return nullptr;
  }
  const List* Find(const QString& name) const { return const_cast<TCatalogMap*>(this)->Find(name); }

  // The list under exactly `name`, created empty when missing.
  List& Ensure(const QString& name) { return lists_[name]; }

  bool Contains(const QString& name) const { return Find(name) != nullptr; }
  int Count() const { return static_cast<int>(lists_.size()); }
  void Clear() { lists_.clear(); }

  // Every list, by name.
  const std::map<QString, List>& Lists() const { return lists_; }
  std::map<QString, List>& Lists() { return lists_; }

private:
  std::map<QString, List> lists_;
};
