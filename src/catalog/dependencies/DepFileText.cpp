// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/dependencies/DepFileText.h"

#include "foundation/files/Files.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>

namespace {
const QByteArray kBom("\xEF\xBB\xBF");

// The first line break of the text: CR LF, LF or CR; CR LF when there is none.
QString FirstBreak(const QString& text) {
  // Example: "a\r\nb" finds CR at 1 followed by LF, giving CR LF; "a\rb" gives CR; "a\nb" gives
  // LF.
  const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  if (at < 0) return QStringLiteral("\r\n");
  if (text.at(at) == QLatin1Char('\n')) return QStringLiteral("\n");
  return text.mid(at + 1, 1) == QLatin1String("\n") ? QStringLiteral("\r\n") : QStringLiteral("\r");
}

// The order matters: CR LF becomes LF first so it is not doubled, then each lone CR becomes LF,
// then every LF becomes CR LF. Example: "a\rb\r\nc\nd" gives "a\r\nb\r\nc\r\nd".
QString ToCrLf(const QString& text) {
  QString out = text;
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return out;
}

bool FitsLatin1(const QString& text) {
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
}
} // namespace

std::optional<TDepFileText> TDepFileText::Load(const QString& path, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = path + QStringLiteral(" - ") + file.errorString();
    return std::nullopt;
  }
  return FromBytes(path, file.readAll());
}

TDepFileText TDepFileText::FromBytes(const QString& path, const QByteArray& bytes) {
  TDepFileText file;
  file.path_ = path;
  file.bytes_ = bytes;
  file.bom_ = bytes.startsWith(kBom);
  const QByteArray body = file.bom_ ? bytes.mid(kBom.size()) : bytes;
  // With a stateless decoder, one invalid sequence anywhere turns the whole body to Latin-1, which
  // accepts every byte.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(body);
  if (utf8.hasError()) {
    file.latin1_ = true;
    text = QString::fromLatin1(body);
  }
  file.lineBreak_ = FirstBreak(text);
  file.editorText_ = ToCrLf(text);
  return file;
}

QByteArray TDepFileText::BytesFor(const QString& editorText) const {
  // An unchanged text gives back exactly the bytes read, which also keeps mixed line breaks that
  // ToCrLf flattened.
  if (editorText == editorText_) return bytes_;
  QString text = editorText;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (lineBreak_ != QLatin1String("\n")) text.replace(QLatin1Char('\n'), lineBreak_);
  // A Latin-1 file stays Latin-1 only while every character fits; one character above U+00FF
  // writes the whole text as UTF-8.
  const QByteArray body = latin1_ && FitsLatin1(text) ? text.toLatin1() : text.toUtf8();
  return bom_ ? kBom + body : body;
}

bool TDepFileText::Save(const QString& editorText) {
  const QByteArray bytes = BytesFor(editorText);
  QSaveFile file(path_);
  // The stored bytes and text change only after the write succeeds, so a failed save leaves the
  // unchanged-text comparison as it was.
  if (!file.open(QIODevice::WriteOnly) || !CommitWhole(file, bytes)) return false;
  bytes_ = bytes;
  editorText_ = editorText;
  return true;
}
