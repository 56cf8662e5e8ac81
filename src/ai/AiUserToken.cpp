// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiUserToken.h"

#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

QString GetUserToken() {
  static const QRegularExpression notHex(QStringLiteral("[^0-9A-Fa-f]"));
  // Every character that is not a hex digit is removed, so the dashes of a GUID-shaped id vanish.
  const QString digits = Platform().machine().machineId().remove(notHex);
  // Fewer than 8 hex digits give an empty token.
  if (digits.size() < 8) return {};
  QString serial = digits.left(8).toUpper();
  // The serial is reversed: "1234ABCD" becomes "DCBA4321".
  std::reverse(serial.begin(), serial.end());
  // toHex writes lower-case digits, so the first 4 characters of the token are lower case and the
  // serial after them upper case.
  const QByteArray md5 = QCryptographicHash::hash(serial.toUtf8(), QCryptographicHash::Md5).toHex();
  return QString::fromLatin1(md5.left(4)) + serial;
}

// QUuid writes lower-case hex digits, so the text is turned to upper case.
QString GetUniqueID() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }
