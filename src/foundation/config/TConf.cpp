// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/config/TConf.h"

#include "foundation/files/Files.h"

// Delegates to AppDataPath, the folder Stores() compares when rebinding.
QString TConf::GetAppData() { return AppDataPath(); }
