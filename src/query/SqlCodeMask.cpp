#include "query/SqlCodeMask.h"

namespace {
bool IsBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

class TMarker {
public:
  TMarker(const QString& text, const QString& engine)
      : s(text), n(text.size()), mySql(engine.compare(QLatin1String("MYSQL"), Qt::CaseInsensitive) == 0) {
    mask.text = text;
    mask.kinds = QString(n, QLatin1Char(static_cast<char>(TSqlCharKind::Code)));
  }

  TSqlCodeMask Run() {
    qsizetype i = 0;
    while (i < n) {
      if (AtLineStart(i) && IsSeparatorLine(i)) {
        i = MarkSeparatorLine(i);
        continue;
      }
      const QChar c = s.at(i);
      const QChar next = i + 1 < n ? s.at(i + 1) : QChar();
      if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        i = MarkQuoted(i, c, mySql);
      } else if (c == QLatin1Char('`')) {
        i = MarkQuoted(i, c, false);
      } else if (c == QLatin1Char('[') && !mySql) {
        i = MarkQuoted(i, QLatin1Char(']'), false);
      } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
        const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
        const qsizetype end = close < 0 ? n : close + 2;
        Set(i, end, TSqlCharKind::Protected);
        i = end;
      } else if (IsLineCommentAt(i)) {
        i = MarkLineComment(i);
      } else {
        ++i;
      }
    }
    return mask;
  }

private:
  void Set(qsizetype begin, qsizetype end, TSqlCharKind kind) {
    for (qsizetype k = begin; k < end; ++k) mask.kinds[k] = QLatin1Char(static_cast<char>(kind));
  }
  bool AtLineStart(qsizetype i) const { return i == 0 || IsBreak(s.at(i - 1)); }
  qsizetype LineEnd(qsizetype i) const {
    while (i < n && !IsBreak(s.at(i))) ++i;
    return i;
  }
  // The line break at i (CR LF, LF or CR); returns the index after it.
  qsizetype BreakEnd(qsizetype i) const {
    if (i < n && s.at(i) == QLatin1Char('\r')) ++i;
    if (i < n && s.at(i) == QLatin1Char('\n')) ++i;
    return i;
  }

  bool IsSeparatorLine(qsizetype i) const { return IsSqlSeparatorLine(s.mid(i, LineEnd(i) - i)); }
  qsizetype MarkSeparatorLine(qsizetype i) {
    // The break before the line stays a break.
    for (qsizetype k = i - 1; k >= 0 && IsBreak(s.at(k)) && k >= i - 2; --k)
      mask.kinds[k] = QLatin1Char(static_cast<char>(TSqlCharKind::KeptBreak));
    const qsizetype end = LineEnd(i);
    Set(i, end, TSqlCharKind::Protected);
    const qsizetype after = BreakEnd(end);
    Set(end, after, TSqlCharKind::KeptBreak);
    return after;
  }

  qsizetype MarkQuoted(qsizetype i, QChar close, bool backslashEscapes) {
    qsizetype k = i + 1;
    while (k < n) {
      const QChar c = s.at(k);
      if (backslashEscapes && c == QLatin1Char('\\')) {
        k += 2;
        continue;
      }
      if (c == close) {
        if (k + 1 < n && s.at(k + 1) == close) {
          k += 2;
          continue;
        }
        ++k;
        break;
      }
      ++k;
    }
    const qsizetype end = k < n ? k : n;
    Set(i, end, TSqlCharKind::Protected);
    return end;
  }

  bool IsLineCommentAt(qsizetype i) const {
    const QChar c = s.at(i);
    if (c == QLatin1Char('#')) return mySql;
    if (c != QLatin1Char('-') || i + 1 >= n || s.at(i + 1) != QLatin1Char('-')) return false;
    return !mySql || i + 2 >= n || s.at(i + 2).isSpace();
  }
  qsizetype MarkLineComment(qsizetype i) {
    const qsizetype end = LineEnd(i);
    Set(i, end, TSqlCharKind::Protected);
    const qsizetype after = BreakEnd(end);
    Set(end, after, TSqlCharKind::KeptBreak);
    return after;
  }

  const QString& s;
  const qsizetype n;
  const bool mySql;
  TSqlCodeMask mask;
};
} // namespace

bool IsSqlSeparatorLine(const QString& line) {
  const QString trimmed = line.trimmed();
  return trimmed.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0 ||
         trimmed.startsWith(QLatin1String("DELIMITER "), Qt::CaseInsensitive);
}

bool TSqlCodeMask::IsSpaceAt(qsizetype i) const {
  const TSqlCharKind kind = KindAt(i);
  return kind == TSqlCharKind::KeptBreak || (kind == TSqlCharKind::Code && text.at(i).isSpace());
}

void TSqlCodeMask::Append(QChar c, TSqlCharKind kind) {
  text.append(c);
  kinds.append(QLatin1Char(static_cast<char>(kind)));
}

void TSqlCodeMask::Append(const QString& s, TSqlCharKind kind) {
  text.append(s);
  kinds.append(QString(s.size(), QLatin1Char(static_cast<char>(kind))));
}

void TSqlCodeMask::AppendRange(const TSqlCodeMask& from, qsizetype begin, qsizetype end) {
  text.append(from.text.mid(begin, end - begin));
  kinds.append(from.kinds.mid(begin, end - begin));
}

void TSqlCodeMask::Trim() {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && IsSpaceAt(begin)) ++begin;
  while (end > begin && IsSpaceAt(end - 1)) --end;
  text = text.mid(begin, end - begin);
  kinds = kinds.mid(begin, end - begin);
}

TSqlCodeMask MarkSqlCode(const QString& text, const QString& engine) { return TMarker(text, engine).Run(); }
