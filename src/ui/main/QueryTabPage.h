// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the query tabs host needs of one query tab: its widget, its editor text, the
// connection it works on. The query tab widget is adapted to it (TQueryTabAdapter); tests
// and other hosts may give their own.
#include <QString>

class QToolButton;
class QWidget;
class TDb;

class IQueryTabPage {
public:
  IQueryTabPage() = default;
  virtual ~IQueryTabPage() = default;
  IQueryTabPage(const IQueryTabPage&) = delete;
  IQueryTabPage& operator=(const IQueryTabPage&) = delete;

  // The widget placed on the tab's page (owned by the page).
  virtual QWidget* Widget() = 0;
  virtual QString EditorText() const = 0;
  // Puts the text into the editor and prepares its parameter list.
  virtual void SetEditorText(const QString& text) = 0;
  // Focuses the editor when it can take the focus.
  virtual void FocusEditor() = 0;
  // The connection for the editor's completion (its tables) and for the result grid; the
  // tab reloads its history for it.
  virtual void SetDb(TDb* db) = 0;
  // The tab's caption ("Query " + N), which the tab may use when it saves its text.
  virtual void SetCaption(const QString& caption) { (void)caption; }
  // The tab's own close button for the page tab; none: the host makes one.
  virtual QToolButton* CloseButton() { return nullptr; }
};
