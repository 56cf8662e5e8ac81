// SPDX-License-Identifier: GPL-3.0-or-later
#include "maintenance/BackupTestSupport.h"

#include "maintenance/BackupIndex.h"
#include "platform/Platform.h"
#include "platform/real/SystemProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <gtest/gtest.h>

// PATH is saved first; `only` makes the tool folder the whole PATH so no real program is found,
// otherwise it is put in front with the POSIX ":" separator.
TToolPath::TToolPath(bool only) : savedPath_(qgetenv("PATH")) {
  qputenv("PATH", only ? dir_.path().toUtf8() : dir_.path().toUtf8() + ':' + savedPath_);
}

// The saved PATH is put back, so later tests find the real tools again.
TToolPath::~TToolPath() { qputenv("PATH", savedPath_); }

void TToolPath::Add(const QString& name, const QByteArray& body) {
  QFile file(QDir(dir_.path()).filePath(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The shebang is prepended, so `body` holds only the script's commands.
  file.write("#!/bin/sh\n" + body);
  file.close();
  // Owner read, write and execute are enough for the test process to run the script.
  ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  // ASSERT in a void function fails the test and returns, so nothing is written when the folders
  // cannot be made.
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A short write also fails the test.
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList FilesBelow(const QString& folder) {
  QStringList files;
  // Hidden files are included and subfolders walked; relative, sorted names give a stable list to
  // compare.
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

void TBackupTest::SetUp() {
  // The base fixture is set up first; real processes then replace whatever process runner was set.
  TLiveConnectionTest::SetUp();
  DropAllBackups();
  Platform().setProcess(std::make_unique<TSystemProcess>());
}

// Teardown runs in reverse order of SetUp.
void TBackupTest::TearDown() {
  DropAllBackups();
  TLiveConnectionTest::TearDown();
}

QString TBackupTest::Folder(const QDate& date, const QString& connection) const {
  // The date is formatted "yyyy MM dd", so 5 January 2024 gives BackupDir/"2024 01 05"/connection.
  return QDir(QDir(BackupDir()).filePath(date.toString(QStringLiteral("yyyy MM dd")))).filePath(connection);
}
