// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TMainAssistant.h"

#include "ai/AiError.h"
#include "ai/AiOneShot.h"
#include "ai/AiQuestion.h"
#include "ai/ChatCodeRun.h"
#include "ai/widgets/TAI.h"
#include "catalog/TDb.h"
#include "catalog/TTable.h"
#include "data/TData.h"
#include "data/edit/DataGridCommands.h"
#include "foundation/config/AiSettings.h"
#include "foundation/log/TLog.h"
#include "foundation/sql/SqlErrors.h"
#include "platform/widgets/SpokenNames.h"
#include "query/widgets/TsqlMemo2.h"
#include "ui/main/TDataPage.h"
#include "ui/main/TTablesPage.h"
#include "ui/main/TTablePages.h"
#include "ui/dialogs/Toptions.h"
#include "ui/main/TMain.h"

#include <QEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Width in pixels the assistant area takes beside the page area. It is also the threshold: a
// splitter no wider than this is treated as not yet laid out.
constexpr int kAreaWidth = 300;
// Least distance of ToolBar4's left edge from the right edge of its parent; a wider tool bar is
// set back by its own width instead.
constexpr int kToolBarInset = 40;

// Creates a button, named and hinted through Named, with the hint also as its tool tip, a standard
// icon and auto-raise. It is appended to the bar, so the order of calls in BuildToolBars is the
// order shown.
QToolButton* ToolButton(QToolBar* bar, const QString& name, const QString& hint, QStyle::StandardPixmap icon) {
  auto* button = Named(new QToolButton(bar), name, hint);
  button->setToolTip(hint);
  button->setIcon(bar->style()->standardIcon(icon));
  button->setAutoRaise(true);
  bar->addWidget(button);
  return button;
}
}  // namespace

// `main` is the QObject parent; the TAI is owned through ai_. BuildToolBars runs before the dock
// hooks are set, because Dock uses area_'s layout and ToolBar4, which it creates. The hooks set on
// Log, TData and ChatRunHooks are global and are cleared again in the destructor.
TMainAssistant::TMainAssistant(TMain& main, QWidget* area, QSplitter* splitter)
    : QObject(&main), main_(main), area_(area), splitter_(splitter), ai_(std::make_unique<TAI>(&main)) {
  ai_->hide();  // a part of the window that never shows: only its panel is docked
  BuildToolBars();
  TAI::TDockHooks dock;
  dock.show = [this](QWidget* panel) { Dock(panel); };
  dock.hide = [this] { HideArea(); };
  dock.shown = [this] { return AreaShown(); };
  ai_->SetDockHooks(dock);
  ai_->SetOpenDbProvider([this] { return main_.GetSelectedDb(); });
  ai_->SetCloseAction([this] { main_.close(); });
  Log().SetAiHandOver([this](const QString& message, const QString& statement) { ai_->AnalyzeError(message, statement); });
  Log().SetAiAvailable([] { return AiConfigured(); });
  ai_->SetSetupAction([this] {
    main_.Options()->ExecuteOnAiPage();
    ai_->SettingsChanged();
  });
  ai_->SetQuestionRunner(RunAiQuestion);
  // A data filter that fails may be mended by the assistant; when it cannot, the filter's
  // own error stands and the assistant's reason is logged.
  const auto repair = [this](TDb* db, const QString& table, const QString& statement, const QString& error) {
    // An empty result means "not mended", so the failing filter's own error is the one that
    // stands.
    if (db == nullptr) return QString();
    try {
      // The question is read from the catalog here; the service is asked on a worker, as a
      // question is, with Stop.
      const TFilterRepairAsk ask = FilterRepairRequest(*db, table, statement, error);
      if (!ask.wanted) return QString();
      QString condition;
      // The condition is written on the worker through the captured reference and read only after
      // RunStoppable returns true; false means stopped or busy, and the empty result keeps the
      // filter's error.
      if (!ai_->RunStoppable([&ask, &condition](const TAiFlags& flags) { condition = AskFilterRepair(ask, flags); })) {
        Log().AddNote(QStringLiteral("The assistant did not mend the filter: it was stopped, or busy with a question."));
        return QString();
      }
      return condition;
    } catch (const EAiError& failure) {
      Log().AddErrorLine(failure.Message());
    } catch (const ESqlError& failure) {
      Log().AddErrorLine(failure.Message());
    }
    return QString();
  };
  // Two entry points share one repair. The data page uses the window's selected database, while
  // TData uses its own DB and table name.
  main_.DataPage()->SetFilterRepair([this, repair](const QString& table, const QString& statement, const QString& error) {
    return repair(main_.GetSelectedDb(), table, statement, error);
  });
  TData::SetFilterRepair([repair](TData& data, const QString& statement, const QString& error) {
    return repair(data.DB, data.TableName(), statement, error);
  });
  ChatRunHooks().releaseFillToggle = [this] { SetFilling(false); };
  // The parent's resizes re-place ToolBar4 while the area is hidden; the splitter's resizes apply
  // a width still pending.
  splitter_->parentWidget()->installEventFilter(this);
  splitter_->installEventFilter(this);
}

// Clears every global hook set by the constructor so none of them calls into this object after it
// is gone.
TMainAssistant::~TMainAssistant() {
  Log().SetAiHandOver(nullptr);
  Log().SetAiAvailable(nullptr);
  TData::SetFilterRepair(nullptr);
  ChatRunHooks().releaseFillToggle = nullptr;
  // The panel goes back to its own window before the area is freed.
  ai_->Panel2()->setParent(ai_.get());
}

// The area gets a margin-free vertical layout, with its tool bar on top and the docked panel added
// below by Dock. ToolBar4 is a child of the splitter's parent outside any layout, so its position
// is set only by PlaceDefinitionToolBar.
void TMainAssistant::BuildToolBars() {
  auto* layout = new QVBoxLayout(area_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = Named(new QToolBar(area_), QStringLiteral("ToolBarAI"), QStringLiteral("Assistant"));
  auto* hide = ToolButton(bar, QStringLiteral("ToolButton12"), QStringLiteral("Hide the assistant"),
                          QStyle::SP_ArrowRight);
  auto* clear = ToolButton(bar, QStringLiteral("ToolButton13"), QStringLiteral("Clear chat"),
                           QStyle::SP_DialogResetButton);
  ToolButton21 = ToolButton(bar, QStringLiteral("ToolButton21"), QStringLiteral("Fill the window"),
                            QStyle::SP_TitleBarMaxButton);
  ToolButton21->setCheckable(true);
  auto* spacer = new QWidget(bar);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar->addWidget(spacer);
  auto* close = ToolButton(bar, QStringLiteral("ToolButton23"), QStringLiteral("Close the assistant"),
                           QStyle::SP_TitleBarCloseButton);
  layout->addWidget(bar);
  // Hide and close do the same thing: the assistant hides, and its hide hook calls HideArea.
  connect(hide, &QToolButton::clicked, this, [this] { ai_->DoInvisible(); });
  connect(close, &QToolButton::clicked, this, [this] { ai_->DoInvisible(); });
  connect(clear, &QToolButton::clicked, this, [this] { ai_->ClearChatSafe(); });
  // SetFilling blocks this signal when it sets the check itself, so a programmatic change does not
  // call it again.
  connect(ToolButton21, &QToolButton::toggled, this, &TMainAssistant::SetFilling);

  ToolBar4 = Named(new QToolBar(splitter_->parentWidget()), QStringLiteral("ToolBar4"));
  btnAIDefinition = ToolButton(ToolBar4, QStringLiteral("btnAIDefinition"), QStringLiteral("Ask the assistant about this table"),
                               QStyle::SP_MessageBoxQuestion);
  btnAIDefinition->setText(QStringLiteral("AI"));
  btnAIDefinition->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Sizes the bar to its button so that PlaceDefinitionToolBar reads its real width.
  ToolBar4->adjustSize();
  connect(btnAIDefinition, &QToolButton::clicked, this, &TMainAssistant::btnAIDefinitionClick);
  PlaceDefinitionToolBar();
}

bool TMainAssistant::AreaShown() const { return !area_->isHidden(); }

// The panel is reparented and added to the layout only the first time. Width is given only when
// the area was hidden, so a width set by hand survives later docks. ToolBar4 stays hidden while
// the area shows.
void TMainAssistant::Dock(QWidget* panel) {
  if (panel->parentWidget() != area_) {
    panel->setParent(area_);
    area_->layout()->addWidget(panel);
  }
  panel->show();
  if (!AreaShown()) {
    area_->show();
    GiveAreaItsWidth();
  }
  ToolBar4->hide();
}

// Filling is undone first. The splitter is not left with a zero-width page area when the area
// disappears, and ToolBar4 returns at its place.
void TMainAssistant::HideArea() {
  SetFilling(false);
  area_->hide();
  ToolBar4->show();
  PlaceDefinitionToolBar();
}

// The button is brought in line without emitting toggled. Filling gives the page area nothing, so
// a 1200 px splitter gets {0, 1200}. Unfilling gives the area its width back, but only when the
// area shows.
void TMainAssistant::SetFilling(bool fill) {
  if (ToolButton21->isChecked() != fill) {
    const QSignalBlocker quiet(ToolButton21);
    ToolButton21->setChecked(fill);
  }
  if (fill) {
    const int total = splitter_->width();
    splitter_->setSizes({0, total});
  } else if (AreaShown()) {
    GiveAreaItsWidth();
  }
}

// With a 1000 px splitter, the sizes become {700, 300}. With 300 or less, the sizes stay as they
// are and widthPending_ makes eventFilter try again on the splitter's next resize.
void TMainAssistant::GiveAreaItsWidth() {
  const int total = splitter_->width();
  // Before the window is laid out the splitter has no width yet: its first size decides.
  widthPending_ = total <= kAreaWidth;
  if (!widthPending_) splitter_->setSizes({total - kAreaWidth, kAreaWidth});
}

void TMainAssistant::DatabaseSelected(bool connectionSelected) {
  if (connectionSelected && AiOpenOnStart()) {
    ai_->DoVisible();
  } else if (AreaShown()) {
    HideArea();
  }
}

void TMainAssistant::TableSelected(TDb& db, TTable& table) {
  AssignTable(db, table);
  if (AiOpenOnStart()) ai_->DoVisible();
}

// When the table's script cannot be read, the error is logged and the assistant still gets the
// table name, with an empty definition.
void TMainAssistant::AssignTable(TDb& db, TTable& table) {
  try {
    ai_->Assign(db, table);
  } catch (const ESqlError& e) {
    Log().AddErrorLine(e.Message());
    ai_->AssignTable(table.Name, QString());
  }
}

void TMainAssistant::RoutineSelected(const QString& name, const QString& definition) {
  ai_->AssignRoutine(name, definition);
}

void TMainAssistant::DataGridClicked(const TData& data) { ai_->Assign(DataGridSelected(data), data.dataGrid); }

void TMainAssistant::btnAIDefinitionClick() {
  TDb* db = main_.GetSelectedDb();
  TTable* table = main_.GetSelectedTable();
  if (db && table) AssignTable(*db, *table);
  ai_->DoVisible();
}

// With a parent 800 px wide, a 30 px bar goes to x = 760 (the 40 px inset applies) and a 60 px bar
// to x = 740; a parent narrower than the bar gives x = 0. raise keeps it above the page area.
void TMainAssistant::PlaceDefinitionToolBar() {
  const int width = splitter_->parentWidget()->width();
  ToolBar4->move(std::max(width - std::max(kToolBarInset, ToolBar4->width()), 0), 0);
  ToolBar4->raise();
}

// Neither case consumes the event; the base class's result is returned.
bool TMainAssistant::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == splitter_ && widthPending_ && AreaShown()) GiveAreaItsWidth();
  if (event->type() == QEvent::Resize && watched == splitter_->parentWidget() && !AreaShown()) PlaceDefinitionToolBar();
  return QObject::eventFilter(watched, event);
}

// Null when the window holds no TMainAssistant; the two forwarding methods below then do nothing.
TAI* TMain::Assistant() const { return assistant_ ? assistant_->Assistant() : nullptr; }

void TMain::AddNewByAi(const QString& tableName, const QString& tableDefinition) {
  if (TAI* ai = Assistant()) ai->AddNewByAi(tableName, tableDefinition);
}

// createFakeTables runs first; if it fails, the error is logged and the assistant is not asked.
// The definition passed is the editor's current text, as shown on the page.
void TMain::AddNewByAiOfSelectedTable() {
  TDb* db = GetSelectedDb();
  TTable* table = GetSelectedTable();
  if (db == nullptr || table == nullptr) return;
  try {
    db->createFakeTables();
  } catch (const ESqlError& e) {
    Log().AddError(e.Message());
    return;
  }
  AddNewByAi(table->Name, tablesPage_->Pages()->DefinitionEditor()->text());
}

void TMain::CreateTablesByAi() {
  if (TAI* ai = Assistant()) ai->CreateTablesByAi();
}
