// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a PostgreSQL script file into the statements that are sent one by one, as the
// file's own bytes. Statements end at a ";" in code (PostgreSQL's lexer: dollar-quoted
// bodies, E'...' strings, nested comments), outside parentheses and outside the BEGIN ...
// END body of a CREATE FUNCTION or PROCEDURE. A "COPY ... FROM stdin" statement takes the
// lines after it, up to the line "\.", as its rows (a plain dump's data). A psql
// meta-command (a backslash in code: "\connect", "\i", ...) is not SQL: the file is refused
// as a whole, before anything of it runs. A dump's "\restrict" and "\unrestrict" lines only
// guard against meta-commands in the rest of the file, which is never run here anyway:
// they are passed over.
#include <QByteArray>
#include <QList>
#include <QString>

struct TPostgresScriptStep {
  QByteArray statement;  // from its first word to its ";" (comments before it left out)
  bool copyIn = false;   // "COPY ... FROM stdin": `rows` go to the server as the copy's data
  QByteArray rows;       // the rows' lines with their line breaks, without the line "\."
  int line = 0;          // the line (from 1) where the statement starts
};

struct TPostgresScript {
  QList<TPostgresScriptStep> steps;
  // Not empty when the file is refused: names the line and the meta-command.
  QString error;
};

TPostgresScript ReadPostgresScript(const QByteArray& bytes);
