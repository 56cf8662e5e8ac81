// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The query tabs of the main page control: every part of the program that opens SQL text for
// the user does so through CreateAndUseQuery. A text goes into the last tab when that tab
// already holds it or is empty, else into a new tab "Query N"; numbers are never given twice.
// Tabs after the first have a close button on their page tab and close on a middle click;
// "Query 1" stays open.
#include "query/QueryTabRules.h"
#include "ui/main/QueryTabPage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>


class TQueryTabs : public QObject {
  Q_OBJECT
public:
  // Makes the content of a new query tab for a connection.
  using TPageFactory = std::function<std::unique_ptr<IQueryTabPage>(TDb* db)>;

  // Places the tabs on `pcMain` (not owned). Without a factory, tabs are query tabs (TqueryTab).
  explicit TQueryTabs(QTabWidget* pcMain, QObject* parent = nullptr);
  ~TQueryTabs() override;
  TQueryTabs(const TQueryTabs&) = delete;
  TQueryTabs& operator=(const TQueryTabs&) = delete;

  void SetPageFactory(const TPageFactory& factory) { factory_ = factory; }

  // Opens `Query` in a query tab (see above); none without a selected connection.
  IQueryTabPage* CreateAndUseQuery(const QString& Query);
  // Closes the tab with that number (its tag); false for "Query 1" or an unknown number.
  bool CloseTab(int number);
  // The selected database for every tab; the first tab is made when there is none yet.
  void LoadQueryHistories();

  // The open tabs' numbers in creation order, and one tab by number (nullptr when closed).
  const QList<int>& Numbers() const { return rules_.Numbers(); }
  IQueryTabPage* Tab(int number) const;
  // The page of a tab on the page control (objectName "ts" + N, property "tag" = N).
  QWidget* Page(int number) const;
  int LastId() const { return rules_.LastId(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  IQueryTabPage* createTab(const QString& Query);
  void activate(int number);
  void middleClicked(int index);

  QPointer<QTabWidget> pcMain_;  // may go before the host
  QObject* tabBar_ = nullptr;      // the page control's tab bar while it lives
  TPageFactory factory_;
  TQueryTabRules rules_;
  bool created_ = false;  // the list exists once the first tab is asked for
  struct TEntry {
    std::unique_ptr<IQueryTabPage> tab;
    QPointer<QWidget> page;  // owned by the page control
  };
  std::map<int, TEntry> tabs_;
};
