#include "foundation/sql/SqlParamScan.h"

#include "foundation/sql/SqlLiteral.h"

namespace {
bool IsNameStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// Skips a quoted run that starts at `i` (the opening quote); returns the index after it.
qsizetype SkipQuoted(const QString& s, qsizetype i, QChar close, bool backslashEscapes) {
  const qsizetype n = s.size();
  ++i;
  while (i < n) {
    const QChar c = s.at(i);
    if (backslashEscapes && c == QLatin1Char('\\')) {
      i += 2;
      continue;
    }
    if (c == close) {
      if (i + 1 < n && s.at(i + 1) == close) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return n;
}

qsizetype SkipToLineEnd(const QString& s, qsizetype i) {
  while (i < s.size() && s.at(i) != QLatin1Char('\n') && s.at(i) != QLatin1Char('\r')) ++i;
  return i;
}
} // namespace

QVector<TSqlParamRef> FindSqlParams(const QString& text, const QString& engine) {
  const bool mySql = engine.compare(QLatin1String("MYSQL"), Qt::CaseInsensitive) == 0;
  QVector<TSqlParamRef> refs;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = text.at(i);
    const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      i = SkipQuoted(text, i, c, mySql);
    } else if (c == QLatin1Char('`')) {
      i = SkipQuoted(text, i, c, false);
    } else if (c == QLatin1Char('[') && !mySql) {
      i = SkipQuoted(text, i, QLatin1Char(']'), false);
    } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
      const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
    } else if ((c == QLatin1Char('-') && next == QLatin1Char('-') &&
                (!mySql || i + 2 >= n || text.at(i + 2).isSpace())) ||
               (c == QLatin1Char('#') && mySql)) {  // "-- " or MySQL's "#" comment
      i = SkipToLineEnd(text, i);
    } else if (c == QLatin1Char(':') && IsNameStart(next) && (i == 0 || text.at(i - 1) != QLatin1Char(':'))) {
      qsizetype j = i + 1;
      while (j < n && IsNameChar(text.at(j))) ++j;
      refs.push_back({i, j - i, text.mid(i + 1, j - i - 1)});
      i = j;
    } else {
      ++i;
    }
  }
  return refs;
}

QStringList SqlParamNames(const QString& text, const QString& engine) {
  QStringList names;
  for (const TSqlParamRef& ref : FindSqlParams(text, engine)) {
    bool seen = false;
    for (const QString& name : names) seen = seen || name.compare(ref.name, Qt::CaseInsensitive) == 0;
    if (!seen) names << ref.name;
  }
  return names;
}

QString WriteSqlParams(const QString& text, const TSqlParams& params, const QString& engine) {
  const QVector<TSqlParamRef> refs = FindSqlParams(text, engine);
  if (refs.isEmpty()) return text;
  QString out;
  out.reserve(text.size());
  qsizetype from = 0;
  for (const TSqlParamRef& ref : refs) {
    out += QStringView(text).mid(from, ref.start - from);
    const TSqlParam* param = params.FindParam(ref.name);
    out += SqlLiteral(param ? param->Value() : QVariant(), engine);
    from = ref.start + ref.length;
  }
  out += QStringView(text).mid(from);
  return out;
}

bool SqlTailIsEmpty(const char* p, const char* end) {
  while (p < end) {
    const char c = *p;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == ';') {
      ++p;
    } else if (c == '-' && p + 1 < end && p[1] == '-') {
      while (p < end && *p != '\n') ++p;
    } else if (c == '/' && p + 1 < end && p[1] == '*') {
      p += 2;
      while (p + 1 < end && !(p[0] == '*' && p[1] == '/')) ++p;
      p = p + 1 < end ? p + 2 : end;
    } else {
      return false;
    }
  }
  return true;
}
