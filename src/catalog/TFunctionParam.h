// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One parameter of a stored routine as the engine's catalog lists it.
#include <QString>
#include <memory>
#include <vector>

class TFunctionParam {
public:
  QString fDataType;  // "nvarchar(max)", "int", "varchar(20)"
  QString fName;      // with the engine's prefix ("@x" on MS SQL)
  QString fMode;      // "IN", "OUT", "INOUT" as the engine reports it (empty for function arguments)

  // Stores the type with every "()" removed and every "(-1)" read as "(max)".
  void setDataType(const QString& text);
  // An output parameter: mode "OUT" or "INOUT".
  bool isOut() const;
  // Only an "INOUT" parameter: it takes a value in and gives one back.
  bool isInOut() const;
  // The name without any "@".
  QString NameAsAlias() const;
  // The query-parameter placeholder of the name: ":" + NameAsAlias.
  QString NameAsParameter() const;
};

using TFunctionParamList = std::vector<std::unique_ptr<TFunctionParam>>;
