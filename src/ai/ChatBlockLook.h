// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the chat view draws messages: colours by role, the waiting texts that blink, and the
// heights of text and code blocks from their line counts.
#include <QColor>
#include <QString>

struct TChatRoleColors {
  QColor normal;
  QColor active;  // the processing style and the other phase of its blinking
};

// "user" and "system" have colours of their own (letter case ignored); every other role
// shares one pair.
TChatRoleColors ChatRoleColors(const QString& role);

// The role header: the role upper-cased + ":", olive for "user", navy for the others.
QString ChatHeaderText(const QString& role);
QColor ChatHeaderColor(const QString& role);

// The texts the assistant shows while it waits ("Processing request...", "Receiving
// response... 12 KB"): their block blinks.
bool IsProcessingText(const QString& text);

inline constexpr int kChatLineHeight = 18;
inline constexpr int kCodeHeaderHeight = 28;
inline constexpr int kChatBlinkMs = 700;
inline const QColor kProcessingTextColor{0x7A, 0x3D, 0x1C};
inline const QColor kChatBackground{0xF5, 0xF5, 0xF5};
inline const QColor kCodePanelColor{0x2B, 0x2B, 0x2B};
inline const QColor kCodeHeaderColor{0x1F, 0x1F, 0x1F};
inline const QColor kCodeLabelColor{0xDC, 0xDC, 0xDC};
inline const QColor kCodeTextColor{0xE0, 0xE0, 0xE0};

// A text block of `lines` wrapped lines: 18 px a line + 16, between 36 and 180.
int TextBlockHeight(int lines);
// A code block of `lines` lines: the header, 18 px a line for 2 to 10 lines, + 44.
int CodeBlockHeight(int lines);
