// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers of the dependency tree for tests: views and routines by the head they mention,
// folders from the disk (DepListFolder) or from a map, and a count of every question.
#include "catalog/dependencies/DepSource.h"

#include <QMap>
#include <atomic>

class TDepFakeSource : public IDepSource {
public:
  bool connected = true;
  bool stopCatalog = false;  // every catalog answer is "stopped"
  QStringList tables{QStringLiteral("orders")};
  QStringList routinesKnown;
  QMap<QString, QStringList> referencing;  // head → children
  QMap<QString, QStringList> views;
  QMap<QString, QStringList> routines;
  QString directory;
  QString masks = QStringLiteral("*.sql");
  std::atomic<bool> stop{false};
  int questions = 0;

  bool Connected() override { return connected; }
  bool HasTable(const QString& name) override { return tables.contains(name); }
  bool HasRoutine(const QString& name) override { return routinesKnown.contains(name); }
  std::optional<QStringList> ReferencingTables(const QString& table) override { return Answer(referencing, table); }
  std::optional<QStringList> Views(const QString& head) override { return Answer(views, head); }
  std::optional<QStringList> Routines(const QString& head) override { return Answer(routines, head); }
  QString DependencyDirectory() override { return directory; }
  TDepFolder Folder(const QString& path, const QString& word) override;

private:
  std::optional<QStringList> Answer(const QMap<QString, QStringList>& map, const QString& head) {
    ++questions;
    if (stopCatalog) return std::nullopt;
    return map.value(head);
  }
};

class TDepNode;
// The texts of a node's children, in order.
QStringList DepTexts(const TDepNode& node);
// The first child with this text, or nullptr.
TDepNode* DepChild(TDepNode& node, const QString& text);
