// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dependencies/DepNode.h"

#include <algorithm>
#include <atomic>

namespace {
// One counter serves every node of every tree and starts at 1, so ids are shared by no two nodes
// and 0 is never given out.
quint64 NextId() {
  static std::atomic<quint64> next{1};
  return next++;
}
} // namespace

TDepNode::TDepNode(const QString& text_, TDepNode* parent) : text(text_), id_(NextId()), parent_(parent) {}

// Counts the ancestors and subtracts one: the root gets -1, a top-level node 0, and its child 1.
int TDepNode::Level() const {
  int level = -1;
  for (const TDepNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

// The child is owned by this node; the pointer returned stays valid until the child is removed or
// the children are cleared.
TDepNode* TDepNode::Add(const QString& childText) {
  children_.push_back(std::make_unique<TDepNode>(childText, this));
  return children_.back().get();
}

TDepNode* TDepNode::AddPlaceholder(const QString& childText) {
  TDepNode* child = Add(childText);
  child->placeholder = true;
  return child;
}

// The placeholder child is what makes NeedsLoad true for the new group.
TDepNode* TDepNode::AddGroup(const QString& childText) {
  TDepNode* group = Add(childText);
  group->AddPlaceholder(kDepLoading);
  return group;
}

// Removing destroys the child and its whole subtree, so any pointer into it is left dangling.
void TDepNode::Remove(const TDepNode* child) {
  std::erase_if(children_, [child](const std::unique_ptr<TDepNode>& c) { return c.get() == child; });
}

bool TDepNode::HasLiveChild() const {
  return std::any_of(children_.begin(), children_.end(), [](const auto& c) { return !c->cut; });
}

// Depth-first search from this node; the first match wins.
TDepNode* TDepNode::Find(quint64 id) {
  if (id_ == id) return this;
  for (const auto& c : children_)
    if (TDepNode* found = c->Find(id)) return found;
  return nullptr;
}
