// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/ChatBlockLook.h"

#include <QStringList>
#include <algorithm>

// Letter case is ignored, so "User" and "USER" get the user pair. Any other string, an empty role
// included, falls to the last pair, whose active colour is the same as the system role's.
TChatRoleColors ChatRoleColors(const QString& role) {
  if (role.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0) return {QColor(0xE8, 0xF4, 0xF0), QColor(0xE0, 0xEA, 0xE0)};
  if (role.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0) return {QColor(0xF0, 0xF5, 0xFF), QColor(0xFF, 0xF2, 0xE8)};
  return {QColor(0xFC, 0xFA, 0xF9), QColor(0xFF, 0xF2, 0xE8)};
}

QString ChatHeaderText(const QString& role) { return role.toUpper() + QLatin1Char(':'); }

QColor ChatHeaderColor(const QString& role) {
  return role.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0 ? QColor(0x80, 0x80, 0x00) : QColor(0x00, 0x00, 0x80);
}

bool IsProcessingText(const QString& text) {
  static const QStringList waiting{QStringLiteral("Processing request"),   QStringLiteral("Processing request."),
                                   QStringLiteral("Processing request.."), QStringLiteral("Processing request..."),
                                   QStringLiteral("Receiving response..."), QStringLiteral("Receiving response... 0 KB")};
  // The list is matched after trimming and with letter case ignored. The second test is a plain,
  // case-sensitive substring test, so a growing size such as "Receiving response... 12 KB" also
  // counts, though the list cannot name every size.
  return waiting.contains(text.trimmed(), Qt::CaseInsensitive) || text.contains(QLatin1String("Receiving response..."));
}

// Example: 3 lines give 18 * 3 + 16 = 70; 1 line gives 34, raised to 36; 10 lines give 196, capped
// at 180.
int TextBlockHeight(int lines) { return std::clamp(kChatLineHeight * lines + 16, 36, 180); }

// Example: 1 line counts as 2, so 28 + 36 + 44 = 108; 20 lines count as 10, so 28 + 180 + 44 =
// 252.
int CodeBlockHeight(int lines) { return kCodeHeaderHeight + kChatLineHeight * std::clamp(lines, 2, 10) + 44; }
