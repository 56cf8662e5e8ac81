#include "foundation/sql/SqlScript.h"

namespace {
bool IsBlankOrControl(QChar c) { return c.isSpace() || c.unicode() < 0x20; }

QString TrimBlanksAndControls(const QString& s) {
  qsizetype b = 0;
  qsizetype e = s.size();
  while (b < e && IsBlankOrControl(s.at(b))) ++b;
  while (e > b && IsBlankOrControl(s.at(e - 1))) --e;
  return s.mid(b, e - b);
}

QString TrimRight(const QString& s) {
  qsizetype e = s.size();
  while (e > 0 && IsBlankOrControl(s.at(e - 1))) --e;
  return s.left(e);
}

bool IsDelimiterLine(const QString& l) {
  if (l.size() < 9 || l.left(9).compare(QLatin1String("DELIMITER"), Qt::CaseInsensitive) != 0) return false;
  return l.size() == 9 || l.at(9) == QLatin1Char(' ') || l.at(9) == QLatin1Char('\t');
}
} // namespace

QStringList SqlScriptLines(const QString& script) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = script.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = script.at(i);
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines << script.mid(start, i - start);
    if (c == QLatin1Char('\r') && i + 1 < n && script.at(i + 1) == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) lines << script.mid(start);
  return lines;
}

QStringList SplitSqlScript(const QString& script) {
  QStringList batches;
  QStringList pending;
  QString delimiter = QStringLiteral(";");
  bool customDelimiter = false;

  auto runPending = [&]() {
    const QString text = pending.join(QLatin1String("\r\n"));
    pending.clear();
    if (!text.trimmed().isEmpty()) batches << text;
  };

  for (const QString& line : SqlScriptLines(script)) {
    const QString l = TrimBlanksAndControls(line);
    if (IsDelimiterLine(l)) {
      runPending();
      delimiter = l.mid(9).trimmed();
      customDelimiter = !delimiter.isEmpty() && delimiter != QLatin1String(";");
      if (delimiter.isEmpty()) delimiter = QStringLiteral(";");
    } else if (l.toUpper() == QLatin1String("GO")) {
      runPending();
    } else {
      pending << line;
      if (customDelimiter && l.endsWith(delimiter)) {
        QString last = TrimRight(pending.last());
        last.chop(delimiter.size());
        pending.last() = TrimRight(last);
        runPending();
      }
    }
  }
  runPending();
  return batches;
}
