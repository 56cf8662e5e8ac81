// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stored procedure sp_GetDDL that TDb::Init installs on MS SQL databases. Given an
// object name (schema "dbo" when none is given) it returns one result set:
// - a user table (or a temporary table, "#name"): columns SchemaName, TableName and Item,
//   Item holding the table's whole creation script (columns with types, identity,
//   defaults and computed expressions, primary-key, unique and check constraints, foreign
//   keys, indexes, rules, triggers and extended properties), lines separated by LF;
// - a procedure, view, trigger or function: the single column Item holding a
//   drop-if-exists statement, "GO" and the object's definition.
#include <QString>

// The text of "CREATE PROCEDURE [sp_GetDDL]", one batch, from the resource sql/sp_GetDDL.sql.
QString SpGetDdlProcedure();
