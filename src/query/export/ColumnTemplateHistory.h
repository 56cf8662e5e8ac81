// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The templates the column exporter was closed with: one a line in the application-data
// folder's "exportcolumns.txt", newest first, at most 30. A line break of a template is
// stored as "<#br>", so a multi-line template takes one line.
#include <QString>
#include <QStringList>

inline constexpr int kColumnTemplateHistoryMax = 30;

QString ColumnTemplateHistoryPath();
// The three templates offered while the history is empty.
QStringList DefaultColumnTemplates();
// The stored templates, or the defaults when the file is missing or empty.
QStringList LoadColumnTemplates(const QString& path);
// A template as stored: every line break (CR LF, CR or LF) as "<#br>".
QString StoredColumnTemplate(const QString& text);
// A stored template as the editor shows it: every "<#br>" a line break (LF).
QString EditedColumnTemplate(const QString& stored);
// Puts a template (in its stored form) first unless it is first already; keeps at most 30.
// True when the list changed.
bool AddColumnTemplate(QStringList& history, const QString& stored);
// Writes the whole list (after the "IO error - " box when it cannot).
bool SaveColumnTemplates(const QString& path, const QStringList& history);
