// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assistant's place in the main window: the area `PanelAiParent` with its tool bar
// (hide, clear chat, fill the window, close) beside the page area behind `SplitterAI`, the
// one-button tool bar `ToolBar4` that opens the assistant for the selected table while the
// area is hidden, and the steps of the selections that give the assistant its context.
#include <QObject>
#include <memory>

class QSplitter;
class QToolBar;
class QToolButton;
class QWidget;
class TAI;
class TData;
class TDb;
class QString;
class TMain;
class TTable;

class TMainAssistant : public QObject {
  Q_OBJECT
public:
  // `area` is the assistant's place, beside the page area in `splitter`.
  TMainAssistant(TMain& main, QWidget* area, QSplitter* splitter);
  ~TMainAssistant() override;

  TAI* Assistant() const { return ai_.get(); }
  bool AreaShown() const;

  // The database selection's last step: with a connection selected the area shows when
  // "open AI on start program" is set and hides otherwise; with none it hides (the option
  // stays as it is).
  void DatabaseSelected(bool connectionSelected);
  // The table selection: the assistant gets the table, and with the option set the area
  // shows it.
  void TableSelected(TDb& db, TTable& table);
  // The routine selection, with the definition the routine page shows.
  void RoutineSelected(const QString& name, const QString& definition);
  void DataGridClicked(const TData& data);
  // btnAIDefinition: the selected table's context, and the area shows.
  void btnAIDefinitionClick();
  // ToolButton21: the assistant fills the page area (down) or takes its width again (up).
  void SetFilling(bool fill);
  // Places ToolBar4 40 px from the right edge of the page area.
  void PlaceDefinitionToolBar();

  QToolBar* DefinitionToolBar() const { return ToolBar4; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildToolBars();
  void Dock(QWidget* panel);
  void HideArea();
  // The area's width beside the page area (once the splitter has a width).
  void GiveAreaItsWidth();
  // The table's context; a script that cannot be read leaves the definition empty.
  void AssignTable(TDb& db, TTable& table);

  TMain& main_;
  QWidget* area_;
  QSplitter* splitter_;
  std::unique_ptr<TAI> ai_;
  QToolBar* ToolBar4 = nullptr;
  QToolButton* btnAIDefinition = nullptr;
  QToolButton* ToolButton21 = nullptr;
  bool widthPending_ = false;
};
