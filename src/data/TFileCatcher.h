// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files dropped on a window: the list of local files a drop carries and where it landed,
// and what the main window does with them (one file opens in a query tab; several are
// listed for confirmation and then open one tab each).
#include <QPoint>
#include <QStringList>
#include <functional>

class QMimeData;

class TFileCatcher {
public:
  // Keeps the drop's local files (other addresses are left out) and its point.
  TFileCatcher(const QMimeData& drop, const QPoint& point);
  TFileCatcher(const QStringList& files, const QPoint& point) : files_(files), point_(point) {}

  int GetFileCount() const { return static_cast<int>(files_.size()); }
  // Full path of the file at that index; empty outside the list.
  QString GetFile(int index) const { return files_.value(index); }
  QPoint GetPoint() const { return point_; }
  QStringList Files() const { return files_; }

private:
  QStringList files_;
  QPoint point_;
};

// Opens a query tab with a text and the file it came from.
using TOpenInQueryTab = std::function<void(const QString& text, const QString& fileName)>;

// One file: its text opens in a query tab. Several: they are listed in a confirmation box
// and, on Yes, each opens in a tab of its own. A file that cannot be read is reported and
// skipped. Returns the number of tabs opened.
int OpenDroppedFiles(const QStringList& files, const TOpenInQueryTab& openInQueryTab);
