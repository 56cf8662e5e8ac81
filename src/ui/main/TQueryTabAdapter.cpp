// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TQueryTabAdapter.h"

#include "catalog/TDb.h"
#include "query/widgets/TqueryTab.h"
#include "query/widgets/TsqlMemo2.h"

#include <QStringList>
#include <QToolButton>

// The tab starts without a parent, so until a page's layout adopts it, this adapter is its only
// owner.
TQueryTabAdapter::TQueryTabAdapter(TDb* db) : tab_(new TqueryTab(nullptr, db)) {}

TQueryTabAdapter::~TQueryTabAdapter() {
  // Once a layout places the tab on a page, the page deletes it. The QPointer turns null if the
  // tab is already gone, so neither path deletes it twice.
  if (tab_ != nullptr && tab_->parentWidget() == nullptr) delete tab_;
}

QWidget* TQueryTabAdapter::Widget() { return tab_; }

TqueryTab* TQueryTabAdapter::Tab() const { return tab_; }

QString TQueryTabAdapter::EditorText() const { return tab_->Sql(); }

void TQueryTabAdapter::SetEditorText(const QString& text) { tab_->SetSql(text); }

void TQueryTabAdapter::FocusEditor() {
  // Focus is asked for only when the editor exists, is visible and is enabled.
  if (tab_->SqlQuery != nullptr && tab_->SqlQuery->isVisible() && tab_->SqlQuery->isEnabled()) tab_->SqlQuery->setFocus();
}

void TQueryTabAdapter::SetDb(TDb* db) {
  QStringList names;
  if (db != nullptr) {
    // A connection without a table list yields an empty name list, which is still handed to the
    // tab.
    if (const TTableList* tables = db->GetTables())
      for (const auto& table : *tables) names << table->Name;
  }
  tab_->SetDb(db);
  tab_->SetTables(names);
}

void TQueryTabAdapter::SetCaption(const QString& caption) { tab_->SetCaption(caption); }

QToolButton* TQueryTabAdapter::CloseButton() { return tab_->CloseBtn; }
