// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/sql/TSqlParams.h"

#include "foundation/sql/SqlErrors.h"

// A straight scan with letter case ignored; when two parameters share a name, the first one is
// returned.
TSqlParam* TSqlParams::FindParam(const QString& name) {
  for (TSqlParam& p : items_)
    if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

const TSqlParam* TSqlParams::FindParam(const QString& name) const {
  for (const TSqlParam& p : items_)
    if (p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

// Throws instead of returning nullptr, naming the parameter in the ESqlError message.
TSqlParam& TSqlParams::ParamByName(const QString& name) {
  if (TSqlParam* p = FindParam(name)) return *p;
  throw ESqlError(SqlLayerMessage(QStringLiteral("Parameter '%1' not found.").arg(name)));
}

// Builds the new list in the order of `names`: a name already present keeps its value and data
// type, and a new name starts as NULL with an Unknown type.
void TSqlParams::Rebuild(const QStringList& names) {
  QVector<TSqlParam> next;
  next.reserve(names.size());
  for (const QString& name : names) {
    if (const TSqlParam* old = FindParam(name)) {
      // The kept parameter takes the letter case of the new text's name.
      TSqlParam kept(name);
      kept.SetValue(old->Value());
      kept.SetDataType(old->DataType());
      next.push_back(kept);
    } else {
      next.push_back(TSqlParam(name));
    }
  }
  // The old list is replaced only now, because FindParam above searches items_.
  items_ = std::move(next);
}
