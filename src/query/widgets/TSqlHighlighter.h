// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SQL colouring every SQL editor uses: the SQL keywords, plus the open connection's
// table and routine names, which the main window sets for all editors at once.
#include <Qsci/qscilexersql.h>

#include <QByteArray>
#include <QStringList>

// The SQL variant the colouring follows: MySQL reads "\\" escapes in strings, "#" comments and
// back-quoted names; MS SQL Server 2000 reads none of them.
enum class TSqlDialect { MySql, MsSql2000 };

class TSqlHighlighter : public QsciLexerSQL {
  Q_OBJECT
public:
  explicit TSqlHighlighter(QObject* parent = nullptr);
  ~TSqlHighlighter() override;

  const char* keywords(int set) const override;

  // The names marked in every editor; editors already showing text are recoloured.
  static void SetTableNames(const QStringList& names);
  static void SetRoutineNames(const QStringList& names);
  static QStringList TableNames();
  static QStringList RoutineNames();

  // The dialect of every editor, set when a connection is selected; editors already showing
  // text are recoloured. MySQL until set.
  static void SetDialect(TSqlDialect dialect);
  static TSqlDialect Dialect();

  // Keyword sets of the names (as the colouring numbers them from 1).
  static constexpr int kTableSet = 5;
  static constexpr int kRoutineSet = 6;

private:
  static void Refresh(int set);
  void ApplyDialect();
};
