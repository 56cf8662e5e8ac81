// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/transfer/TransferText.h"

#include "foundation/text/Numbers.h"
#include "foundation/text/StrUtils.h"
#include "query/SqlEditorText.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QUrl>
#include <cmath>
#include <limits>

namespace {
constexpr int kProgressChars = 100;
constexpr int kReadableChars = 500;
}  // namespace

// The line breaks are counted after ToCrLf turns them into CR LF: "a\nb\rc" has two breaks and
// gives 3; an empty text gives 1.
int TransferLineCount(const QString& text) { return StrVyskyt(QStringLiteral("\r\n"), ToCrLf(text)) + 1; }

// line counts from 1, so line - 1 is what StrMid gets for it.
QString TransferLine(const QString& crLfText, int line) { return StrMid(QStringLiteral("\r\n"), crLfText, line - 1); }

int TransferProgress(const QString& answer) {
  const qsizetype at = answer.indexOf(QLatin1String("d:"));
  if (at < 0) return -1;
  const qint64 progress = Vll(answer.mid(at + 2, kProgressChars));
  // A negative value is reported as -1, and a value above the int range is clamped to INT_MAX.
  return progress < 0 ? -1 : static_cast<int>(qMin<qint64>(progress, std::numeric_limits<int>::max()));
}

QByteArray TransferForm(const TTransferFields& fields) {
  QByteArray body;
  for (const auto& field : fields) {
    // "&" goes only between fields, so one field gives "name=value" with nothing around it.
    if (!body.isEmpty()) body += '&';
    body += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
  }
  return body;
}

QString ReadableAnswer(const QString& answer) {
  const QString trimmed = answer.trimmed();
  // An answer of 600 characters after trimming becomes its first 500 followed by "…".
  if (trimmed.size() <= kReadableChars) return trimmed;
  return trimmed.left(kReadableChars) + QStringLiteral("…");
}

bool ReadJsonObject(const QString& answer, QJsonObject& object) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(answer.toUtf8(), &error);
  // A parse error and a document that is not an object, such as an array, both give false and
  // leave `object` untouched.
  if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
  object = document.object();
  return true;
}

bool JsonText(const QJsonObject& object, const QString& name, QString& text) {
  const QJsonValue value = object.value(name);
  if (value.isString()) {
    text = value.toString();
    return true;
  }
  if (!value.isDouble()) return false;
  const double number = value.toDouble();
  // A whole number below 1e15 in size is written without a fraction (42.0 gives "42"), which keeps
  // the cast within qint64; other numbers use QString::number's default form (1.5 gives "1.5").
  text = number == std::floor(number) && std::abs(number) < 1e15 ? QString::number(static_cast<qint64>(number))
                                                                  : QString::number(number);
  return true;
}
