// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The life of the query tabs without their widgets: which tab a text opens in, the numbers
// and names of new tabs, and which tabs may be closed. Numbers only grow, so a closed tab's
// number is never given again; "Query 1" stays open for the whole run.
#include <QList>
#include <QString>

class TQueryTabRules {
public:
  // What opening a text in a query tab does.
  enum class TAction {
    Nothing,       // no connection is selected: no tab
    ActivateLast,  // the last tab already holds this text
    FillLast,      // the last tab's editor is empty: the text goes there
    CreateNew      // a new tab
  };

  // The choice for `query`, given whether a connection is selected, how many tabs are open
  // and the editor text of the last one. An empty query always makes a new tab.
  static TAction Choose(bool connected, int tabCount, const QString& lastTabText, const QString& query);

  // Numbers a new tab (the last number + 1) and keeps it as open, last in order.
  int Create();
  // Takes an open tab out; false for "Query 1" and for a number that is not open.
  bool Close(int number);
  // The open tabs' numbers in creation order.
  const QList<int>& Numbers() const { return numbers_; }
  int LastId() const { return lastId_; }

  static QString Caption(int number) { return QStringLiteral("Query ") + QString::number(number); }
  static QString PageName(int number) { return QStringLiteral("ts") + QString::number(number); }
  static QString TabName(int number) { return QStringLiteral("qt") + QString::number(number); }
  // Every tab after the first has a close button, carries its number as tag and is
  // activated when it is made; the first one has none of these.
  static bool Closable(int number) { return number >= 2; }

private:
  QList<int> numbers_;
  int lastId_ = 0;
};
