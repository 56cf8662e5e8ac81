// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A catalog cache keyed by table name: table name → the owned list of that table's
// records. Lists are kept under the name exactly as the catalog reports it, so two tables
// whose names differ only in letter case (a case-sensitive server) keep separate lists; a
// look-up takes the exact name first and otherwise a name that differs only in letter case.
// Lists and their records stay where they are until the map is discarded.
#include <QHash>
#include <QString>
#include <map>
#include <memory>
#include <vector>

template <class T>
class TCatalogMap {
public:
  using List = std::vector<std::unique_ptr<T>>;

  // The list under `name` (letter case ignored when there is no exact match: the first such
  // name in name order), or nullptr.
  List* Find(const QString& name) {
    const auto exact = lists_.find(name);
    if (exact != lists_.end()) return &exact->second;
    if (!foldedValid_) {
      // Made once after a change: a schema of thousands of tables asks for many names.
      folded_.clear();
      for (auto& [key, list] : lists_) {
        const QString folded = key.toCaseFolded();
        if (!folded_.contains(folded)) folded_.insert(folded, &list);
      }
      foldedValid_ = true;
    }
    const auto found = folded_.constFind(name.toCaseFolded());
    return found != folded_.constEnd() ? found.value() : nullptr;
  }
  const List* Find(const QString& name) const { return const_cast<TCatalogMap*>(this)->Find(name); }

  // The list under exactly `name`, created empty when missing.
  List& Ensure(const QString& name) {
    foldedValid_ = false;
    return lists_[name];
  }

  bool Contains(const QString& name) const { return Find(name) != nullptr; }
  int Count() const { return static_cast<int>(lists_.size()); }
  void Clear() {
    foldedValid_ = false;
    lists_.clear();
  }

  // Every list, by name.
  const std::map<QString, List>& Lists() const { return lists_; }
  std::map<QString, List>& Lists() {
    foldedValid_ = false;  // the caller may add or remove lists
    return lists_;
  }

private:
  std::map<QString, List> lists_;
  // Letter-case-folded name → the first list of that name in name order.
  QHash<QString, List*> folded_;
  bool foldedValid_ = false;
};
