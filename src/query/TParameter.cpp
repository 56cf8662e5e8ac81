// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/TParameter.h"

#include "foundation/config/ConfStores.h"

#include <QRegularExpression>
#include <algorithm>

namespace {
const QString kConfGroup = QStringLiteral("conf");
const QString kCountKey = QStringLiteral("count of parameters");
const QString kValuesGroup = QStringLiteral("values");

// A stored line holds one value: a line break inside a value would split it into lines that
// read back as other entries, so line breaks are written as blanks.
QString OneLine(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

// The highest i of the "key" + i and "value" + i entries the store holds (0 for none).
qint64 HighestStoredIndex(TMConf& store) {
  static const QRegularExpression numbered(QStringLiteral("^(?:key|value)([0-9]+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
  qint64 highest = 0;
  for (const QString& key : store.GetKeys(kValuesGroup)) {
    const QRegularExpressionMatch match = numbered.match(key);
    if (match.hasMatch()) highest = std::max(highest, match.captured(1).toLongLong());
  }
  return highest;
}
} // namespace

TParameter* TParameterList::Find(const QString& key) {
  const auto found = index.constFind(key);
  return found == index.constEnd() ? nullptr : items[static_cast<size_t>(*found)].get();
}

TParameter& TParameterList::Add(const QString& key, const QString& value) {
  auto parameter = std::make_unique<TParameter>();
  parameter->key = key;
  parameter->value = value;
  index.insert(key, Count());
  items.push_back(std::move(parameter));
  return *items.back();
}

void TParameterList::Clear() {
  items.clear();
  index.clear();
}

TParameterList& ParameterList() {
  static TParameterList list;
  return list;
}

void TParameter::loadParamList() { loadParamList(ParameterConf()); }

void TParameter::loadParamList(TMConf& store) {
  ParameterList().Clear();
  const qint64 count = store.GetInteger(kConfGroup, kCountKey, 0);
  // Entries past the highest stored number are all empty: read them as one, so a damaged
  // count cannot keep the start-up busy.
  const qint64 stored = std::min(count, HighestStoredIndex(store));
  for (qint64 i = 1; i <= stored; ++i) {
    const QString number = QString::number(i);
    addParameter(store.GetString(kValuesGroup, QStringLiteral("key") + number, QString()),
                 store.GetString(kValuesGroup, QStringLiteral("value") + number, QString()));
  }
  if (count > stored) addParameter(QString(), QString());
}

bool TParameter::SaveParamList() { return SaveParamList(ParameterConf()); }

bool TParameter::SaveParamList(TMConf& store) {
  const TParameterList& list = ParameterList();
  store.SetInteger(kConfGroup, kCountKey, list.Count());
  for (int i = 0; i < list.Count(); ++i) {
    const QString number = QString::number(i + 1);
    store.SetString(kValuesGroup, QStringLiteral("key") + number, OneLine(list.At(i).key));
    store.SetString(kValuesGroup, QStringLiteral("value") + number, OneLine(list.At(i).value));
  }
  return store.Save();
}

TParameter& TParameter::addParameter(const QString& Key, const QString& Value) {
  if (TParameter* existing = ParameterList().Find(Key)) return *existing;
  return ParameterList().Add(Key, Value);
}

TParameter& TParameter::changeParameter(const QString& Key, const QString& Value) {
  TParameter& parameter = addParameter(Key, Value);
  parameter.value = Value;
  return parameter;
}

void TParameter::FillByQuery(const QString& query, TParamRows& rows, TEngine engine) {
  rows.clear();
  for (const QString& key : QueryParameterKeys(query, engine)) {
    rows.push_back({key, addParameter(key, QString()).value});
  }
}
