// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog/PostgresRoutineSql.h"

QString PostgresRoutinesSql(const QString& schemaLiteral) {
  // Routines carry is_trigger 0 and triggers 1, so the ORDER BY puts every function and procedure
  // before any trigger. Sorting on arguments after name keeps the overloads of one name in a fixed
  // order. The NOT EXISTS on pg_depend with deptype 'e' leaves out the routines an extension owns,
  // and NOT tgisinternal leaves out the server's internal triggers. The schema literal is spliced
  // into both branches.
  return QStringLiteral(
             "SELECT type, name, definition, table_name, arguments, oid FROM ("
             "SELECT 0 AS is_trigger, CASE p.prokind WHEN 'p' THEN 'PROCEDURE' ELSE 'FUNCTION' END AS type, "
             "p.proname AS name, '' AS definition, '' AS table_name, pg_get_function_identity_arguments(p.oid) AS arguments, "
             "p.oid::text AS oid FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
             "WHERE n.nspname = ") +
         schemaLiteral +
         QStringLiteral(
             " AND p.prokind IN ('f', 'p') AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass "
             "AND d.objid = p.oid AND d.deptype = 'e') "
             "UNION ALL "
             "SELECT 1, 'TRIGGER', t.tgname, '', c.relname, '', t.oid::text FROM pg_trigger t "
             "JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = ") +
         schemaLiteral + QStringLiteral(" AND NOT t.tgisinternal) AS r ORDER BY is_trigger, name, arguments");
}

QString PostgresRoutineDefinitionSql(const QString& oidLiteral, bool trigger) {
  // The two leading constants pad the row so the definition lands in the third field. The true
  // argument of pg_get_triggerdef asks for its pretty-printed form.
  if (trigger) return QStringLiteral("SELECT 1, 1, pg_get_triggerdef(") + oidLiteral + QStringLiteral("::oid, true)");
  return QStringLiteral("SELECT 1, 1, pg_get_functiondef(") + oidLiteral + QStringLiteral("::oid)");
}

QString PostgresRoutineParamsSql(const QString& oidLiteral) {
  // proallargtypes, which also lists OUT and TABLE columns, is taken over proargtypes, which holds
  // only input types. unnest walks the type, mode and name arrays side by side with an ordinal n,
  // so an unnamed third argument is called arg3. Mode 't' is reported as OUT, and a NULL mode
  // falls to IN.
  return QStringLiteral(
             "SELECT COALESCE(NULLIF(a.name, ''), 'arg' || a.n) AS name, "
             "CASE a.mode WHEN 'o' THEN 'OUT' WHEN 'b' THEN 'INOUT' WHEN 'v' THEN 'VARIADIC' WHEN 't' THEN 'OUT' ELSE 'IN' END "
             "AS mode, format_type(a.type, NULL) AS type "
             "FROM pg_proc p, unnest(COALESCE(p.proallargtypes, p.proargtypes::oid[]), p.proargmodes::text[], p.proargnames) "
             "WITH ORDINALITY AS a(type, mode, name, n) WHERE p.oid = ") +
         oidLiteral + QStringLiteral("::oid AND a.type IS NOT NULL ORDER BY a.n");
}
