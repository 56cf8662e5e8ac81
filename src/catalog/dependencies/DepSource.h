// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the dependency tree asks of the connection and the disk while it loads a node. Each
// answer is the list of children, or nothing when the user stopped the loading (the node
// then stays unloaded). Names are compared upper-cased; `head` is upper-cased already.
#include <QString>
#include <QStringList>
#include <optional>

struct TDepFolder {
  bool stopped = false;
  QString error;        // a file that could not be read: the listing ends there
  QStringList folders;  // sub-folder names
  QStringList files;    // file names, one entry per mask they match
};

class IDepSource {
public:
  virtual ~IDepSource() = default;
  // A connection is selected (without one nothing loads).
  virtual bool Connected() = 0;
  virtual bool HasTable(const QString& name) = 0;
  virtual bool HasRoutine(const QString& name) = 0;
  // table + " (" + constraint + ")" of the keys that reference the table, then of its own
  // keys; `table` as the catalog spells it.
  virtual std::optional<QStringList> ReferencingTables(const QString& table) = 0;
  // The views other than `head` whose creation script holds `head` as a word.
  virtual std::optional<QStringList> Views(const QString& head) = 0;
  // The routines other than `head` whose definition holds `head` as a word: name, with "ˇ"
  // and the flags of DepRoutineFlags when there are any.
  virtual std::optional<QStringList> Routines(const QString& head) = 0;
  // The connection's dependency directory.
  virtual QString DependencyDirectory() = 0;
  // The sub-folders of `path` and its files that match a mask and hold `word` as a word.
  virtual TDepFolder Folder(const QString& path, const QString& word) = 0;
};
