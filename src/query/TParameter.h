// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory of query parameter values. Every parameter name ever seen keeps the last value
// given to it, across query tabs and across runs of the program: `ParameterList` holds them
// while the program runs and the query-parameter store ("params.ini") between runs.
#include "query/QueryParams.h"
#include "foundation/sql/Engine.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class TMConf;

class TParameter {
public:
  QString key;    // the parameter with its colon, e.g. ":customer_id"
  QString value;

  // Start-up: empties ParameterList and fills it from the query-parameter store.
  static void loadParamList();
  static void loadParamList(TMConf& store);
  // Writes every entry to the store and saves its file; false when the file could not be
  // written (the store has shown the error).
  static bool SaveParamList();
  static bool SaveParamList(TMConf& store);

  // The entry for `Key`, unchanged when there is one; otherwise a new entry with `Value`.
  static TParameter& addParameter(const QString& Key, const QString& Value);
  // addParameter, then the entry's value becomes `Value`.
  static TParameter& changeParameter(const QString& Key, const QString& Value);

  // Refills `rows` with the statement's parameters: each distinct key once, in order of
  // first appearance, with the value last used for it (new keys are remembered empty).
  static void FillByQuery(const QString& query, TParamRows& rows, TEngine engine = kTextToolsEngine);
};

// Key -> entry, exact (case-sensitive) keys, in the order the keys first came; entries are
// never removed while the program runs.
class TParameterList {
public:
  TParameter* Find(const QString& key);
  TParameter& Add(const QString& key, const QString& value);
  int Count() const { return static_cast<int>(items.size()); }
  const TParameter& At(int index) const { return *items[static_cast<size_t>(index)]; }
  void Clear();

private:
  std::vector<std::unique_ptr<TParameter>> items;
  QHash<QString, int> index;
};

TParameterList& ParameterList();
