// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding named parameters (":name") in a statement text: only outside string literals,
// quoted names and comments, and never in "::" or ":=".
#include "foundation/sql/TSqlParams.h"
#include "foundation/sql/Engine.h"

#include <QString>
#include <QVector>

struct TSqlParamRef {
  qsizetype start = 0;   // position of the ":"
  qsizetype length = 0;  // ":" and the name
  QString name;
};

// Every parameter occurrence, in text order, read by the engine's lexical rules (SqlLexer).
QVector<TSqlParamRef> FindSqlParams(const QString& text, TEngine engine);
// The distinct parameter names, in order of first occurrence.
QStringList SqlParamNames(const QString& text, TEngine engine);
// The text with every parameter replaced by its value as a literal (SqlLiteral). A name
// without a parameter in `params` becomes NULL.
QString WriteSqlParams(const QString& text, const TSqlParams& params, TEngine engine);

// True when a UTF-8 SQL text holds nothing but blanks, ";" and comments.
bool SqlTailIsEmpty(const char* begin, const char* end);
