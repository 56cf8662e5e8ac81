// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/RoutineCatalogSql.h"

#include <QStringList>

QString MsSqlRoutinesSql() {
  // The lines are joined with CRLF, so each -- comment ends at its own line break and the rest of
  // the statement still runs. The LEFT JOINs give table_name only to triggers in the session's
  // default schema; every other module gets NULL. Views are excluded, and the rows are sorted by
  // type code, then by name.
  return QStringList{
      QStringLiteral("SELECT /*sm.object_id,*/ "),
      QStringLiteral("   OBJECT_NAME(sm.object_id) AS name, "),
      QStringLiteral("   o.type,  "),
      QStringLiteral("   o.type_desc, "),
      QStringLiteral("   sm.definition, ao.name as table_name "),
      QStringLiteral("   -- every module with its definition; a trigger also with the table it belongs to"),
      QStringLiteral("   FROM sys.sql_modules AS sm "),
      QStringLiteral("   JOIN sys.objects AS o ON sm.object_id = o.object_id "),
      QStringLiteral("   LEFT JOIN sys.triggers t ON t.object_id = o.object_id and o.schema_id = SCHEMA_ID()"),
      QStringLiteral("   LEFT JOIN sys.all_objects ao ON t.parent_id = ao.object_id"),
      QStringLiteral("   -- views are listed with the tables"),
      QStringLiteral("   WHERE o.type <> 'V' "),
      QStringLiteral("   ORDER BY o.type, name;  "),
  }.join(QStringLiteral("\r\n"));
}

QString MySqlRoutinesSql() {
  // Routines carry isTrigger 0 and triggers 1, so the ordering lists every routine before any
  // trigger. SPECIFIC_NAME serves as the routine's name, and definition is empty in both branches.
  // Because of the outer select *, isTrigger comes back as an extra first column.
  return QStringLiteral("select * from (") +
         QStringList{
             QStringLiteral("SELECT 0 as isTrigger, ROUTINE_TYPE AS type, SPECIFIC_NAME as name, '' as definition, '' as table_name "
                            "FROM INFORMATION_SCHEMA.ROUTINES WHERE routine_schema = DATABASE()"),
             QStringLiteral("UNION ALL"),
             QStringLiteral("SELECT 1 as isTrigger, 'TRIGGER' AS type, TRIGGER_NAME as name, '' as definition, event_object_table as "
                            "table_name FROM INFORMATION_SCHEMA.TRIGGERS WHERE trigger_schema = DATABASE()"),
         }.join(QStringLiteral("\r\n")) +
         QStringLiteral(") as t order by isTrigger, name");
}
