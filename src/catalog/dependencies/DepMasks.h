// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file masks of a connection's dependency search ("*.sql; *.txt"): split at ";", each
// trimmed, empty ones left out. "*" stands for any run of characters, "?" for one; every
// other character stands for itself, and letter case does not count.
#include <QRegularExpression>
#include <QString>
#include <vector>

class TDepMasks {
public:
  explicit TDepMasks(const QString& masks);
  // How many masks the file name matches (a file matched by two masks is listed twice).
  int Matches(const QString& fileName) const;
  bool IsEmpty() const { return masks_.empty(); }

private:
  std::vector<QRegularExpression> masks_;
};
