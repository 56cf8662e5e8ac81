// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/schema/SchemaRandom.h"

#include <QRandomGenerator>

namespace {
// A function-local static, made on first use, that stays empty until SetSchemaRandom installs a
// source.
std::function<int(int)>& Source() {
  static std::function<int(int)> source;
  return source;
}
} // namespace

int SchemaRandom(int bound) {
  // A bound of zero or less gives 0 without asking either source.
  if (bound <= 0) return 0;
  if (Source()) return Source()(bound);
  return static_cast<int>(QRandomGenerator::global()->bounded(bound));
}

void SetSchemaRandom(std::function<int(int bound)> source) { Source() = std::move(source); }
