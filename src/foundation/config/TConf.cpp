#include "foundation/config/TConf.h"

#include "foundation/files/Files.h"

QString TConf::GetAppData() { return AppDataPath(); }
