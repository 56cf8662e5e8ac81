// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dependency tree of one search: its mode, its object (a table, a routine or a word) and
// the nodes, loaded one node at a time as the user expands them. Plain logic; the panel
// shows it and the search commands start it through the same entry (Open).
#include "catalog/dependencies/DepNode.h"

#include <QString>
#include <functional>

class IDepSource;

enum class TDepMode { Tables, Functions, String };
// "tables", "functions" or "string".
QString DepModeText(TDepMode mode);

// What expanding (or loading every node) did.
struct TDepExpansion {
  bool changed = false;  // nodes were added, removed or marked
  bool stopped = false;  // the user stopped it; the node stays unloaded
  QString error;         // a file could not be read; the tree keeps what it has
};

// What selecting a node goes to.
struct TDepTarget {
  enum class TKind { None, Routine, View, Table, File };
  TKind kind = TKind::None;
  QString name;  // routine, view or table; a file's path
  QString head;  // the word to highlight
};

class TDepTree {
public:
  // Empties the tree and fills the groups of the mode, each with a "Loading..." placeholder:
  // tables: tables, views, functions, source files; functions: views, functions, source
  // files; string: source files.
  void Open(TDepMode mode, const QString& object);
  TDepMode Mode() const { return mode_; }
  QString Object() const { return object_; }
  TDepNode& Root() { return root_; }
  const TDepNode& Root() const { return root_; }
  // With it off, a node loaded empty is kept and marked as cut instead of removed.
  bool deleteEmpty = true;

  // Whether expanding the node loads it: its first child is a placeholder.
  static bool NeedsLoad(const TDepNode& node);
  // The upper-cased name a node's children are searched for: its parent's text (cut before
  // "ˇ"), or the object for a top-level node.
  QString Head(const TDepNode& node) const;
  // A file or folder node's path: the texts from the nearest "Dependent source files"
  // group down to the node, joined by "/" (the first is the dependency directory).
  QString PathOf(const TDepNode& node) const;
  // The upper-cased word files under the node are searched for.
  QString FileWord(const TDepNode& node) const;

  // Loads the node's children when it needs it (see the mode's table), removes what loads
  // empty (up the tree for source files) and reports what changed.
  TDepExpansion Expand(TDepNode& node, IDepSource& source);
  // Loads every node, deepest levels included, with empty nodes kept as cut; stops at the
  // first stop or error.
  TDepExpansion ExpandAll(IDepSource& source);
  // Removes every node marked as cut, from the last to the first.
  void DeleteCut();

  // What selecting the node goes to; a file when `isFile` says its path is one.
  TDepTarget TargetOf(const TDepNode& node, const std::function<bool(const QString&)>& isFile) const;

private:
  TDepExpansion ExpandAllBelow(TDepNode& node, IDepSource& source);
  void LoadFiles(TDepNode& node, IDepSource& source, TDepExpansion& result);
  // A node without live children is removed (or marked); with `upwards` its parent is
  // checked next, up to the top level.
  void Prune(TDepNode& node, bool upwards);
  // The object itself, as selecting a file node that is no file goes to it.
  TDepTarget ObjectTarget() const;

  TDepMode mode_ = TDepMode::Tables;
  QString object_;
  TDepNode root_;
};
