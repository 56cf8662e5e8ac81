// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One node of the dependency tree: its text is the data (a group, a table, view or routine
// name, a folder or a file). Nodes own their children; the invisible root holds the
// top-level nodes. A placeholder child marks a node whose children are not loaded yet.
#include <QString>
#include <QtGlobal>
#include <memory>
#include <vector>

inline const QString kDepTables = QStringLiteral("Dependent tables");
inline const QString kDepViews = QStringLiteral("Dependent views");
inline const QString kDepFunctions = QStringLiteral("Dependent functions");
inline const QString kDepFiles = QStringLiteral("Dependent source files");
inline const QString kDepLoading = QStringLiteral("Loading...");

class TDepNode {
public:
  explicit TDepNode(const QString& text = QString(), TDepNode* parent = nullptr);
  TDepNode(const TDepNode&) = delete;
  TDepNode& operator=(const TDepNode&) = delete;

  QString text;
  bool cut = false;          // loaded empty while empty nodes are kept: drawn dimmed
  bool placeholder = false;  // stands for children not loaded yet

  // Unique for the node's life and never reused: views keep it to find their node again.
  quint64 Id() const { return id_; }
  TDepNode* Parent() const { return parent_; }
  // Top-level nodes are level 0; the root is -1.
  int Level() const;
  bool IsRoot() const { return parent_ == nullptr; }

  int ChildCount() const { return static_cast<int>(children_.size()); }
  TDepNode* Child(int index) const { return children_[static_cast<size_t>(index)].get(); }
  TDepNode* FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  TDepNode* Add(const QString& text);
  // A placeholder child of this text.
  TDepNode* AddPlaceholder(const QString& text);
  // A group: `text` with a "Loading..." placeholder.
  TDepNode* AddGroup(const QString& text);
  void Remove(const TDepNode* child);
  void ClearChildren() { children_.clear(); }
  // Whether a child is not marked as cut.
  bool HasLiveChild() const;
  // The node with this id in this subtree, or nullptr.
  TDepNode* Find(quint64 id);

private:
  quint64 id_;
  TDepNode* parent_;
  std::vector<std::unique_ptr<TDepNode>> children_;
};
