// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text made from a table's columns: their names separated by commas, or a template expanded
// once per column. Placeholders: %TABLE% / %table% (the table name upper- / lower-cased),
// %COLUMN% / %column% / %Column% (the column name upper-cased, lower-cased, first letter
// upper and the rest lower); "<#row>" … "</#row>" encloses the text repeated per column.
#include <QString>
#include <QStringList>

inline const QString kColumnTemplateError = QStringLiteral(" !ERROR! ");

// The column names in catalog order joined with ", ".
QString CommaSeparatedColumns(const QStringList& columns);

// The template expanded: a template without "<#row>" is one row block as a whole. Text
// outside the blocks gets the table placeholders; each block is written once per column,
// the lines of consecutive columns joined with CR LF (trailing white space dropped before
// it). A block without exactly one "</#row>" gives " !ERROR! " instead.
QString ExpandColumnTemplate(const QString& text, const QString& table, const QStringList& columns);
