// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dependency tree's answers from a connection's catalog and its dependency folder.
// Catalog reads run on the calling (window's) thread through the shared runner, one object
// at a time in a stoppable object loop; a folder is listed on a worker thread that the
// loop's stop ends. Definitions come from the catalog caches, so a second group of a kind
// sends no statement.
#include "catalog/dependencies/DepSource.h"

class TDb;
class TObjectLoop;

class TDepDbSource : public IDepSource {
public:
  // `db` may be null (no selected connection: nothing loads).
  TDepDbSource(TDb* db, TObjectLoop& loop) : db_(db), loop_(loop) {}

  bool Connected() override;
  bool HasTable(const QString& name) override;
  bool HasRoutine(const QString& name) override;
  std::optional<QStringList> ReferencingTables(const QString& table) override;
  std::optional<QStringList> Views(const QString& head) override;
  std::optional<QStringList> Routines(const QString& head) override;
  QString DependencyDirectory() override;
  TDepFolder Folder(const QString& path, const QString& word) override;

private:
  TDb* db_;
  TObjectLoop& loop_;
};
