// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short spellings the tests share.
#include <QByteArray>
#include <QFile>
#include <QString>

// A UTF-8 literal as a QString.
inline QString q(const char* s) { return QString::fromUtf8(s); }

// The whole file; empty when it cannot be read.
inline QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The whole file, or "<missing>" when it cannot be read (tells a missing file from an empty one).
inline QByteArray ReadAllOrMissing(const QString& fileName) {
  QFile file(fileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
