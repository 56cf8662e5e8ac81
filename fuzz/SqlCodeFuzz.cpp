// SPDX-License-Identifier: GPL-3.0-or-later
// The lexical view of SQL text, for each engine: parameters are found only where the code
// mask says code (never inside a literal, quoted name or comment); formatSql changes only
// white space in code, keeps every literal, quoted name and comment byte for byte, and
// formatting its own result changes nothing.
#include "FuzzSupport.h"
#include "foundation/sql/SqlParamScan.h"
#include "query/FormatSql.h"
#include "query/SqlCodeMask.h"

#include <QStringList>

namespace {
// The protected stretches (literals, quoted names, comments, GO/DELIMITER lines) in order.
QStringList ProtectedRuns(const TSqlCodeMask& mask) {
  QStringList runs;
  bool inRun = false;
  for (qsizetype i = 0; i < mask.text.size(); ++i) {
    const bool isProtected = mask.KindAt(i) == TSqlCharKind::Protected;
    if (isProtected && !inRun) runs << QString();
    if (isProtected) runs.last() += mask.text.at(i);
    inRun = isProtected;
  }
  return runs;
}

// The code without its white space.
QString CodeWithoutSpace(const TSqlCodeMask& mask) {
  QString code;
  for (qsizetype i = 0; i < mask.text.size(); ++i)
    if (mask.IsCode(i) && !mask.text.at(i).isSpace()) code += mask.text.at(i);
  return code;
}

QString Show(const QStringList& runs) {
  QStringList shown;
  for (const QString& run : runs) shown << FuzzShow(run, 80);
  return shown.join(QLatin1String(", "));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const TEngine engines[] = {TEngine::MySql, TEngine::MsSql, TEngine::Sqlite, TEngine::Firebird};
  const TEngine engine = engines[data[0] % 4];
  const QString text = QString::fromUtf8(FuzzBytes(data + 1, size - 1));
  FuzzContext(QStringLiteral("engine: %1\ntext: %2").arg(EngineDriverName(engine), FuzzShow(text)));

  const TSqlCodeMask mask = MarkSqlCode(text, engine);
  FuzzCheck(mask.text == text && mask.kinds.size() == text.size(), QStringLiteral("the mask is not one kind a character"));
  for (const TSqlParamRef& param : FindSqlParams(text, engine)) {
    for (qsizetype i = param.start; i < param.start + param.length; ++i)
      FuzzCheck(mask.IsCode(i), QStringLiteral("parameter %1 found outside code").arg(FuzzShow(param.name)));
  }

  const QString formatted = formatSql(text, engine);
  const TSqlCodeMask formattedMask = MarkSqlCode(formatted, engine);
  const QString details = QStringLiteral("formatted: %1").arg(FuzzShow(formatted));
  FuzzCheck(ProtectedRuns(formattedMask) == ProtectedRuns(mask),
            QStringLiteral("formatting changed a literal, quoted name or comment"),
            QStringLiteral("%1\nbefore: %2\nafter:  %3").arg(details, Show(ProtectedRuns(mask)), Show(ProtectedRuns(formattedMask))));
  FuzzCheck(CodeWithoutSpace(formattedMask) == CodeWithoutSpace(mask), QStringLiteral("formatting changed code"),
            details);
  const QString again = formatSql(formatted, engine);
  FuzzCheck(again == formatted, QStringLiteral("formatting the formatted text changed it"),
            QStringLiteral("%1\nagain:     %2").arg(details, FuzzShow(again)));
  return 0;
}
