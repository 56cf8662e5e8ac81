// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installation's user token and the identifiers of one-shot requests.
#include <QString>

// 12 characters: the first 4 hex digits of the MD5 of the reversed serial, then the
// reversed serial, where the serial is the first 8 hex digits (upper case) of the
// machine's id. Empty when the machine has no id.
QString GetUserToken();
// A new GUID: 38 characters, braces, upper-case hex digits.
QString GetUniqueID();
