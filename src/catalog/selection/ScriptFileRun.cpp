// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/selection/ScriptFileRun.h"

#include "foundation/log/TLog.h"

#include <QFile>
#include <QStringDecoder>

QByteArray WithoutUtf8Bom(QByteArray bytes) {
  // Only the three-byte UTF-8 mark is removed. The array is taken by value, so the caller's bytes
  // are left untouched.
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  return bytes;
}

bool ReadScriptFileBytes(const QString& file, QByteArray& bytes, QString* error) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    // The message is the device's error text, then " - ", then the path. When error is null only
    // false is returned.
    if (error) *error = f.errorString() + QStringLiteral(" - ") + file;
    return false;
  }
  bytes = WithoutUtf8Bom(f.readAll());
  return true;
}

bool ReadScriptFile(const QString& file, QString& text, QString* error) {
  QByteArray bytes;
  if (!ReadScriptFileBytes(file, bytes, error)) return false;
  QStringDecoder utf8(QStringDecoder::Utf8);
  text = utf8(bytes);
  // The decoder's error flag is checked once the whole file has been decoded. Even when it is set,
  // the text is kept and true is returned; the log note is the only effect.
  if (utf8.hasError())
    Log().AddNote(QStringLiteral("The file ") + file +
                  QStringLiteral(" is not UTF-8 text: the editor shows its other bytes as replacement characters "
                                 "(U+FFFD) and would send them so. Run the file itself (\"Execute all\" or "
                                 "--exec) to send its bytes unchanged."));
  return true;
}
