// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dependencies/DepTree.h"

#include "catalog/dependencies/DepSource.h"
#include "catalog/selection/ClearFncName.h"

#include <QStringList>

namespace {
// View and routine nodes get groups of their own while the expanded node is this deep or less.
constexpr int kDeepestGroups = 4;

enum class TLoad { Tables, Views, Routines, Files };

// The fall-through lets Tables mode also recognise the views and functions groups; any other text,
// such as the files group or a folder, loads files, and String mode loads only files.
TLoad LoadOf(TDepMode mode, const QString& text) {
  switch (mode) {
    case TDepMode::Tables:
      if (text == kDepTables) return TLoad::Tables;
      [[fallthrough]];
    case TDepMode::Functions:
      if (text == kDepViews) return TLoad::Views;
      if (text == kDepFunctions) return TLoad::Routines;
      return TLoad::Files;
    case TDepMode::String: return TLoad::Files;
  }
  return TLoad::Files;
}

// The name passes through GetClearFncName before it is upper-cased, so it compares with the
// upper-cased texts the source searches.
QString Upper(const QString& name) { return GetClearFncName(name).toUpper(); }

// The nearest ancestor-or-self "Dependent source files" group, else the top-level node.
const TDepNode* FilesGroupOf(const TDepNode& node) {
  const TDepNode* n = &node;
  while (n->Level() > 0 && !(n->text == kDepFiles && !n->placeholder)) n = n->Parent();
  return n;
}
} // namespace

QString DepModeText(TDepMode mode) {
  switch (mode) {
    case TDepMode::Tables: return QStringLiteral("tables");
    case TDepMode::Functions: return QStringLiteral("functions");
    case TDepMode::String: return QStringLiteral("string");
  }
  return {};
}

// The fall-through gives Tables mode four groups, Functions mode three and String mode only the
// files group, all unloaded.
void TDepTree::Open(TDepMode mode, const QString& object) {
  mode_ = mode;
  object_ = object;
  root_.ClearChildren();
  switch (mode) {
    case TDepMode::Tables:
      root_.AddGroup(kDepTables);
      [[fallthrough]];
    case TDepMode::Functions:
      root_.AddGroup(kDepViews);
      root_.AddGroup(kDepFunctions);
      [[fallthrough]];
    case TDepMode::String: root_.AddGroup(kDepFiles); break;
  }
}

bool TDepTree::NeedsLoad(const TDepNode& node) {
  const TDepNode* first = node.FirstChild();
  return first && first->placeholder;
}

// A group's children are searched for the name of the object above the group; a top-level group
// uses the opened object. Example: "Dependent views" under routine node "GetX" gives head "GETX".
QString TDepTree::Head(const TDepNode& node) const {
  const TDepNode* parent = node.Parent();
  return parent && !parent->IsRoot() ? Upper(parent->text) : object_.toUpper();
}

// Joins the texts from the node up to, but not including, the files group. Example: group >
// "C:/src" > "db" > "a.sql" gives "C:/src/db/a.sql", because the first node's text is the
// dependency directory.
QString TDepTree::PathOf(const TDepNode& node) const {
  QStringList parts;
  for (const TDepNode* n = &node; n && !n->IsRoot() && n->text != kDepFiles; n = n->Parent()) parts.prepend(n->text);
  return parts.join(QLatin1Char('/'));
}

QString TDepTree::FileWord(const TDepNode& node) const {
  const TDepNode* group = FilesGroupOf(node);
  // A files group below a view or routine searches for that object's name; the top-level group
  // searches for the opened object.
  if (group->Level() > 0 && group->Parent()) return Upper(group->Parent()->text);
  return object_.toUpper();
}

TDepExpansion TDepTree::Expand(TDepNode& node, IDepSource& source) {
  TDepExpansion result;
  if (!NeedsLoad(node) || !source.Connected()) return result;
  const TLoad load = LoadOf(mode_, node.text);
  // A plain string in String mode is no catalog object, so only file loads in that mode skip the
  // check.
  if (load != TLoad::Files || mode_ != TDepMode::String) {
    // The object is gone from the catalog: nothing to search for.
    if (mode_ == TDepMode::Tables && !source.HasTable(object_)) return result;
    if (mode_ == TDepMode::Functions && !source.HasRoutine(GetClearFncName(object_))) return result;
  }
  if (load == TLoad::Files) {
    LoadFiles(node, source, result);
    return result;
  }
  const QString head = Head(node);
  std::optional<QStringList> names;
  switch (load) {
    // Only the top-level tables group loads tables, so the opened object is asked for, not the
    // head.
    case TLoad::Tables: names = source.ReferencingTables(object_); break;  // the catalog's own spelling
    case TLoad::Views: names = source.Views(head); break;
    case TLoad::Routines: names = source.Routines(head); break;
    case TLoad::Files: break;
  }
  // On a stop the placeholder stays, so NeedsLoad is still true and a later expand tries again.
  if (!names) {
    result.stopped = true;
    return result;
  }
  result.changed = true;
  node.ClearChildren();
  QStringList groups;
  // Children of a node at level 4 or less get groups of their own; deeper children are leaves,
  // which bounds how far the tree can grow.
  if (node.Level() <= kDeepestGroups) {
    if (load == TLoad::Views) groups = {kDepFunctions, kDepViews};
    // Routine children also get a files group; view children do not.
    if (load == TLoad::Routines) groups = {kDepFunctions, kDepViews, kDepFiles};
  }
  for (const QString& name : *names) {
    TDepNode* child = node.Add(name);
    for (const QString& group : groups) child->AddGroup(group);
  }
  // An empty answer removes or cuts only the group itself, never its parents.
  if (node.ChildCount() == 0) Prune(node, false);
  return result;
}

void TDepTree::LoadFiles(TDepNode& node, IDepSource& source, TDepExpansion& result) {
  if (node.text == kDepFiles) {
    // The group's one child is the dependency directory, itself not loaded yet.
    node.ClearChildren();
    // The placeholder under the directory node has the files-group text, which is why FilesGroupOf
    // and Prune tell the group apart by `placeholder`.
    node.Add(source.DependencyDirectory())->AddPlaceholder(kDepFiles);
    result.changed = true;
    return;
  }
  const TDepFolder folder = source.Folder(PathOf(node), FileWord(node));
  if (folder.stopped) {
    result.stopped = true;
    return;
  }
  result.changed = true;
  node.ClearChildren();
  for (const QString& sub : folder.folders) node.Add(sub)->AddPlaceholder(kDepFiles);
  for (const QString& file : folder.files) node.Add(file);
  result.error = folder.error;
  // After a read error nothing is pruned, so the partial listing stays visible with the error.
  if (result.error.isEmpty()) Prune(node, true);
}

// Walks up while a node has no live child, removing or cutting it according to deleteEmpty.
// Example: an empty folder "db", the only child of "src", goes, then "src" goes, and the walk ends
// at the files group.
void TDepTree::Prune(TDepNode& node, bool upwards) {
  TDepNode* n = &node;
  while (n && !n->IsRoot() && !n->HasLiveChild()) {
    TDepNode* parent = n->Parent();
    // Upwards the check ends with the files group: the view or routine above it was found
    // in its own right and stays, whatever uses it.
    const bool group = n->text == kDepFiles && !n->placeholder;
    if (deleteEmpty)
      parent->Remove(n);
    else
      n->cut = true;
    if (!upwards || group) return;
    n = parent;
  }
}

// Empty nodes are only cut during the walk, so no child disappears under the loop's index; the
// setting is restored afterwards, and DeleteCut can remove the cut nodes later.
TDepExpansion TDepTree::ExpandAll(IDepSource& source) {
  const bool wasDeleting = deleteEmpty;
  deleteEmpty = false;
  TDepExpansion result = ExpandAllBelow(root_, source);
  deleteEmpty = wasDeleting;
  return result;
}

TDepExpansion TDepTree::ExpandAllBelow(TDepNode& node, IDepSource& source) {
  TDepExpansion result;
  if (NeedsLoad(node)) {
    result = Expand(node, source);
    // The first stop or read error ends the whole walk and is passed up unchanged.
    if (result.stopped || !result.error.isEmpty()) return result;
  }
  // Nothing is removed while empty nodes are kept, so the indexes stay.
  for (int i = 0; i < node.ChildCount(); ++i) {
    const TDepExpansion below = ExpandAllBelow(*node.Child(i), source);
    result.changed = result.changed || below.changed;
    if (below.stopped || !below.error.isEmpty()) {
      result.stopped = below.stopped;
      result.error = below.error;
      return result;
    }
  }
  return result;
}

void TDepTree::DeleteCut() {
  const std::function<void(TDepNode&)> sweep = [&sweep](TDepNode& node) {
    // Going from the last child back keeps the indexes not yet visited valid when a child is
    // removed; a cut child goes with its whole subtree.
    for (int i = node.ChildCount() - 1; i >= 0; --i) {
      TDepNode* child = node.Child(i);
      if (child->cut)
        node.Remove(child);
      else
        sweep(*child);
    }
  };
  sweep(root_);
}

// The opened object as a target; String mode has none.
TDepTarget TDepTree::ObjectTarget() const {
  switch (mode_) {
    case TDepMode::Tables: return {TDepTarget::TKind::Table, object_, {}};
    case TDepMode::Functions: return {TDepTarget::TKind::Routine, object_, {}};
    case TDepMode::String: return {};
  }
  return {};
}

TDepTarget TDepTree::TargetOf(const TDepNode& node, const std::function<bool(const QString&)>& isFile) const {
  const TDepNode* parent = node.Parent();
  if (!parent || parent->IsRoot()) return {};
  const TDepNode* grand = parent->Parent();
  // The node's head is the name of the object above its group, else the opened object, which is
  // not upper-cased here.
  const QString head = grand && !grand->IsRoot() ? Upper(grand->text) : object_;
  if (parent->text == kDepFunctions) return {TDepTarget::TKind::Routine, node.text, head};
  if (parent->text == kDepViews) return {TDepTarget::TKind::View, node.text, head};
  // A node in the tables group gives the opened table itself as the target, not the key node's
  // text.
  if (parent->text == kDepTables) return {TDepTarget::TKind::Table, object_, {}};
  const QString path = PathOf(node);
  // Nodes not in a view, routine or tables group are files or folders; only a path `isFile`
  // accepts is opened as a file, and anything else falls back to the opened object.
  if (isFile(path)) return {TDepTarget::TKind::File, path, FileWord(node)};
  return ObjectTarget();
}
