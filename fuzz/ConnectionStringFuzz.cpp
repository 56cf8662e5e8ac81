// SPDX-License-Identifier: GPL-3.0-or-later
// Connection strings: a record read from any text, written out and read again is the same
// record, and writing it again gives the same text. Every value read back is the one that
// was written under its own key, so no key is ever read from inside a value.
#include "FuzzSupport.h"
#include "catalog/PasswordPlaceholders.h"
#include "catalog/TDb.h"

namespace {
QString Describe(const TDb& db) {
  return QStringLiteral("name=%1 hostIp=%2 driverId=%3 user=%4 password=%5 database=%6 active=%7 depMask=%8 depDirectory=%9")
      .arg(FuzzShow(db.name), FuzzShow(db.hostIp), FuzzShow(db.driverId), FuzzShow(db.user), FuzzShow(db.password),
           FuzzShow(db.database), QString::number(db.active), FuzzShow(db.depMask), FuzzShow(db.depDirectory));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString input = QString::fromUtf8(FuzzBytes(data, size));
  TDb first;
  first.Assigne(input);
  const QString written = first.ConnectionString();
  TDb second;
  second.Assigne(written);
  const QString details = QStringLiteral("read:    %1\nwritten: %2\nread back: %3")
                              .arg(Describe(first), FuzzShow(written), Describe(second));
  // The exported text carries no dependency-search settings, and no password for an engine
  // that takes none: those read back empty.
  const QString password = TakesNoPassword(first) ? QString() : first.password;
  FuzzCheck(second.name == first.name && second.hostIp == first.hostIp && second.driverId == first.driverId &&
                second.user == first.user && second.password == password && second.database == first.database &&
                second.active == first.active && second.depMask.isEmpty() && second.depDirectory.isEmpty(),
            QStringLiteral("read - write - read changed the record"), details);
  FuzzCheck(second.ConnectionString() == written, QStringLiteral("writing the record read back gave another text"),
            details);
  return 0;
}
