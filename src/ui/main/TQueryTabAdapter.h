// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The query tab widget (TqueryTab) as a page of the query tabs host.
#include "ui/main/QueryTabPage.h"

#include <QPointer>

class TqueryTab;

class TQueryTabAdapter : public IQueryTabPage {
public:
  explicit TQueryTabAdapter(TDb* db);
  ~TQueryTabAdapter() override;

  QWidget* Widget() override;
  QString EditorText() const override;
  void SetEditorText(const QString& text) override;
  void FocusEditor() override;
  void SetDb(TDb* db) override;
  void SetCaption(const QString& caption) override;
  QToolButton* CloseButton() override;
  TqueryTab* Tab() const;

private:
  QPointer<TqueryTab> tab_;  // owned by the page it is placed on; deleted here while it has none
};
