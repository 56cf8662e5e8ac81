// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TQueryTabs.h"

#include "catalog/connlist/SelectedDb.h"
#include "foundation/Dialogs.h"
#include "ui/main/TQueryTabAdapter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// The tab bar filter catches middle clicks. The destroyed connection clears tabBar_, so neither
// the filter nor the destructor touches a freed bar.
TQueryTabs::TQueryTabs(QTabWidget* pcMain, QObject* parent) : QObject(parent), pcMain_(pcMain) {
  tabBar_ = pcMain_->tabBar();
  tabBar_->installEventFilter(this);
  connect(tabBar_, &QObject::destroyed, this, [this] { tabBar_ = nullptr; });
}

TQueryTabs::~TQueryTabs() {
  if (tabBar_ != nullptr) tabBar_->removeEventFilter(this);
  for (auto& [number, entry] : tabs_) {
    // The content is released while its page still holds it, so an adapter sees that the page owns
    // its widget. Deleting the page then frees that widget.
    entry.tab.reset();
    delete entry.page;  // nothing when the page control has freed its pages already
  }
}

IQueryTabPage* TQueryTabs::Tab(int number) const {
  const auto it = tabs_.find(number);
  return it == tabs_.end() ? nullptr : it->second.tab.get();
}

QWidget* TQueryTabs::Page(int number) const {
  const auto it = tabs_.find(number);
  return it == tabs_.end() ? nullptr : it->second.page;
}

void TQueryTabs::activate(int number) {
  if (QWidget* page = Page(number)) pcMain_->setCurrentWidget(page);
}

IQueryTabPage* TQueryTabs::CreateAndUseQuery(const QString& Query) {
  TDb* db = GetSelectedDb();
  const QList<int>& numbers = rules_.Numbers();
  // last is nullptr when no tab is open. The FillLast and ActivateLast branches use it without a
  // check.
  IQueryTabPage* last = numbers.isEmpty() ? nullptr : Tab(numbers.constLast());
  // created_ latches on the first call that sees a selected connection, even when that call opens
  // no tab. LoadQueryHistories then no longer makes the first tab.
  created_ = created_ || db != nullptr;
  switch (TQueryTabRules::Choose(db != nullptr, static_cast<int>(numbers.size()), last ? last->EditorText() : QString(), Query)) {
    case TQueryTabRules::TAction::Nothing:
      return nullptr;
    case TQueryTabRules::TAction::ActivateLast:
      activate(numbers.constLast());
      return last;
    case TQueryTabRules::TAction::FillLast:
      last->SetEditorText(Query);
      activate(numbers.constLast());
      return last;
    case TQueryTabRules::TAction::CreateNew:
      break;
  }
  return createTab(Query);
}

IQueryTabPage* TQueryTabs::createTab(const QString& Query) {
  TDb* db = GetSelectedDb();
  std::unique_ptr<IQueryTabPage> tab = factory_ ? factory_(db) : std::make_unique<TQueryTabAdapter>(db);
  // Create hands out the next number. Numbers of closed tabs are not handed out again, so a number
  // identifies one tab for the whole session.
  const int number = rules_.Create();
  auto* page = new QWidget();
  page->setObjectName(TQueryTabRules::PageName(number));
  page->setAccessibleName(TQueryTabRules::Caption(number));
  // The tag is what a middle click closes by. 0 marks a tab that may not close, and middleClicked
  // skips it.
  page->setProperty("tag", TQueryTabRules::Closable(number) ? number : 0);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  QWidget* content = tab->Widget();
  content->setObjectName(TQueryTabRules::TabName(number));
  layout->addWidget(content);
  tab->SetDb(db);
  tab->SetCaption(TQueryTabRules::Caption(number));
  // addTab reparents the page to the page control, which owns it from here on.
  const int index = pcMain_->addTab(page, TQueryTabRules::Caption(number));
  if (TQueryTabRules::Closable(number)) {
    QToolButton* close = tab->CloseButton();
    // When the content brings no close button of its own, a plain auto-raised one is made.
    // setTabButton hands it to the tab bar.
    if (close == nullptr) {
      close = new QToolButton();
      close->setText(QStringLiteral("x"));
      close->setAutoRaise(true);
    }
    close->setObjectName(QStringLiteral("btnCloseQuery") + QString::number(number));
    close->setAccessibleName(QStringLiteral("Close ") + TQueryTabRules::Caption(number));
    // The lambda captures the tab's number, not its index, because indices shift as other tabs
    // close.
    connect(close, &QToolButton::clicked, this, [this, number] { CloseTab(number); });
    pcMain_->tabBar()->setTabButton(index, QTabBar::RightSide, close);
    close->show();
  }
  IQueryTabPage* result = tab.get();
  tabs_[number] = TEntry{std::move(tab), page};
  // A closable tab becomes current. The first tab is added without switching the page control's
  // current page.
  if (TQueryTabRules::Closable(number)) pcMain_->setCurrentWidget(page);
  result->SetEditorText(Query);
  result->FocusEditor();
  return result;
}

bool TQueryTabs::CloseTab(int number) {
  // rules_ refuses "Query 1" and unknown numbers before anything is removed.
  if (!rules_.Close(number)) return false;
  auto it = tabs_.find(number);
  if (it == tabs_.end()) return false;
  QWidget* page = it->second.page;
  if (page != nullptr && pcMain_ != nullptr) {
    const int index = pcMain_->indexOf(page);
    // removeTab only takes the page off the control; the page is not deleted there.
    if (index >= 0) pcMain_->removeTab(index);
  }
  it->second.tab.reset();
  tabs_.erase(it);
  // deleteLater waits for the event loop, because this can run from the close button's clicked
  // signal or from the tab bar's event filter.
  if (page != nullptr) page->deleteLater();
  return true;
}

void TQueryTabs::LoadQueryHistories() {
  // The first call makes "Query 1" with empty text.
  if (!created_) CreateAndUseQuery(QString());
  TDb* db = GetSelectedDb();
  for (int number : rules_.Numbers())
    if (IQueryTabPage* tab = Tab(number)) tab->SetDb(db);
}

void TQueryTabs::middleClicked(int index) {
  QWidget* page = pcMain_->widget(index);
  if (page == nullptr) return;
  const int tag = page->property("tag").toInt();
  MsgDlg(QStringLiteral("middle clicked index: ") + pcMain_->tabText(index) + QStringLiteral(" / ") + QStringLiteral(" - ") +
             QString::number(tag),
         QString(), TMsgDlgType::mtInformation, mbOK);
  // Tag 0 (the first tab) shows the message but closes nothing.
  if (tag > 0) CloseTab(tag);
}

bool TQueryTabs::eventFilter(QObject* watched, QEvent* event) {
  // The tab bar's own events reach this filter while the page control is being destroyed:
  // nothing of it is touched before the event is known to be a mouse release on a live bar.
  if (event->type() == QEvent::MouseButtonRelease && tabBar_ != nullptr && watched == tabBar_ && pcMain_ != nullptr) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::MiddleButton) {
      // tabAt returns -1 for a point outside every tab; such a release passes on unhandled.
      const int index = pcMain_->tabBar()->tabAt(mouse->position().toPoint());
      if (index >= 0) {
        middleClicked(index);
        // Returning true consumes the release, so the tab bar does not also act on it.
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}
