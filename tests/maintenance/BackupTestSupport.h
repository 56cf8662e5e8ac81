// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared pieces of the backup tests: the live-connection fixture with real processes and a
// fixed run date, stand-in dump tools placed first on PATH, and folder listings.
#include "catalog/DbTestRecords.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A folder of stand-in programs put first on PATH while it lives (or, with `only`, alone).
class TToolPath {
public:
  explicit TToolPath(bool only = false);
  ~TToolPath();
  TToolPath(const TToolPath&) = delete;
  TToolPath& operator=(const TToolPath&) = delete;
  // Writes an executable shell script `name` with `body`.
  void Add(const QString& name, const QByteArray& body);
  QString Dir() const { return dir_.path(); }

private:
  QTemporaryDir dir_;
  QByteArray savedPath_;
};

// Writes a file, creating its folders; fails the test when it cannot.
void WriteFile(const QString& path, const QByteArray& bytes);
// The file's bytes; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
// Every file below `folder`, relative to it, sorted.
QStringList FilesBelow(const QString& folder);

// A test on the live connection whose processes are real.
class TBackupTest : public TLiveConnectionTest {
protected:
  void SetUp() override;
  void TearDown() override;
  QString BackupDir() const { return backupDir_.path(); }
  // BackupDir/date/folder.
  QString Folder(const QDate& date, const QString& connection) const;

  QTemporaryDir backupDir_;
};
