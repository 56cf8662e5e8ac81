// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A source file opened from the dependency tree: read as UTF-8 (else Latin-1) and written
// back in its own encoding, byte-order mark and line breaks, so an unchanged text writes the
// same bytes. The editor holds it with CR LF between lines.
#include <QByteArray>
#include <QString>
#include <optional>

class TDepFileText {
public:
  // Nothing, with `error` set, when the file cannot be read.
  static std::optional<TDepFileText> Load(const QString& path, QString& error);
  // A text already read (tests).
  static TDepFileText FromBytes(const QString& path, const QByteArray& bytes);

  QString Path() const { return path_; }
  // The text for the editor: every line break as CR LF.
  QString EditorText() const { return editorText_; }
  bool IsLatin1() const { return latin1_; }
  // The file's bytes for an editor text: the bytes read when the text is unchanged, else the
  // text with the file's line breaks in its encoding (UTF-8 when a character does not fit
  // Latin-1).
  QByteArray BytesFor(const QString& editorText) const;
  // Writes the editor text atomically; false when it could not (the file stays as it was).
  bool Save(const QString& editorText);

private:
  QString path_;
  QByteArray bytes_;
  QString editorText_;
  QString lineBreak_ = QStringLiteral("\r\n");
  bool latin1_ = false;
  bool bom_ = false;
};
