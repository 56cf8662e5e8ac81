// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/widgets/TSqlHighlighter.h"

#include "query/SqlHighlightNames.h"

#include <Qsci/qsciscintilla.h>
#include <QColor>
#include <QList>

namespace {
// State shared by every highlighter: the name lists, the keyword strings built from them, each
// live lexer and the dialect. keywords() hands out raw pointers into tableWords and routineWords,
// so each replacement of an array is followed by Refresh, which passes the new pointer on.
struct TNameSets {
  QStringList tables;
  QStringList routines;
  QByteArray tableWords;
  QByteArray routineWords;
  QList<TSqlHighlighter*> live;
  TSqlDialect dialect = TSqlDialect::MySql;
};

// A function-local static, built on first use, so any highlighter's constructor can reach it.
TNameSets& Names() {
  static TNameSets names;
  return names;
}
} // namespace

// Registering in the live list lets the static setters reach this lexer; ApplyDialect makes a new
// editor follow the dialect already chosen.
TSqlHighlighter::TSqlHighlighter(QObject* parent) : QsciLexerSQL(parent) {
  setColor(QColor(128, 0, 128), KeywordSet5);  // tables
  setColor(QColor(0, 128, 128), KeywordSet6);  // routines
  Names().live.append(this);
  ApplyDialect();
}

// Leaving the live list keeps Refresh and SetDialect from reaching a destroyed lexer.
TSqlHighlighter::~TSqlHighlighter() { Names().live.removeAll(this); }

// Sets 5 and 6 are answered from the shared name strings, so every highlighter reports the same
// names; any other set comes from the standard SQL lexer.
const char* TSqlHighlighter::keywords(int set) const {
  if (set == kTableSet) return Names().tableWords.constData();
  if (set == kRoutineSet) return Names().routineWords.constData();
  return QsciLexerSQL::keywords(set);
}

void TSqlHighlighter::SetTableNames(const QStringList& names) {
  Names().tables = names;
  Names().tableWords = SqlKeywordList(names);
  Refresh(kTableSet);
}

void TSqlHighlighter::SetRoutineNames(const QStringList& names) {
  Names().routines = names;
  Names().routineWords = SqlKeywordList(names);
  Refresh(kRoutineSet);
}

QStringList TSqlHighlighter::TableNames() { return Names().tables; }

QStringList TSqlHighlighter::RoutineNames() { return Names().routines; }

// Scintilla numbers keyword sets from 0 and the lexer from 1, hence set - 1: kTableSet 5 becomes
// Scintilla set 4. Lexers without an editor are skipped.
void TSqlHighlighter::Refresh(int set) {
  for (TSqlHighlighter* lexer : Names().live) {
    QsciScintilla* editor = lexer->editor();
    if (!editor) continue;
    editor->SendScintilla(QsciScintillaBase::SCI_SETKEYWORDS, static_cast<uintptr_t>(set - 1),
                          lexer->keywords(set));
    editor->recolor();
  }
}

// The dialect is stored before the loop because ApplyDialect reads it from the shared state.
void TSqlHighlighter::SetDialect(TSqlDialect dialect) {
  Names().dialect = dialect;
  for (TSqlHighlighter* lexer : Names().live) {
    lexer->ApplyDialect();
    if (QsciScintilla* editor = lexer->editor()) editor->recolor();
  }
}

TSqlDialect TSqlHighlighter::Dialect() { return Names().dialect; }

// Backslash escapes, hash comments and back-quoted names are all on for MySQL and all off for MS
// SQL 2000.
void TSqlHighlighter::ApplyDialect() {
  const bool mySql = Names().dialect == TSqlDialect::MySql;
  setBackslashEscapes(mySql);
  setHashComments(mySql);
  setQuotedIdentifiers(mySql);
}
