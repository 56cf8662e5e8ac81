// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Controls of the windows are named through Named (objectName for code and tests, a spoken
// name for people where the control shows no text of its own).
#include "platform/widgets/SpokenNames.h"
