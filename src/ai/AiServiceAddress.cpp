// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/AiServiceAddress.h"

TServiceSetting AiServiceSetting() {
  // The name used in messages, the settings section, and the place the user is pointed to for
  // setting the address.
  return {QStringLiteral("AI service"), QStringLiteral("AI"), QStringLiteral("the address on the \"AI\" page of Options (F12)")};
}
