// SPDX-License-Identifier: GPL-3.0-or-later
// The assistant's panel: its controls, the context variables and the selections that fill
// them, showing and hiding the docked panel.
#include "ai/widgets/TAI.h"

#include "ai/AiChatHistory.h"
#include "ai/AiQuestionText.h"
#include "ai/AiVariables.h"
#include "ai/widgets/TChatVCL.h"
#include "catalog/TDb.h"
#include "catalog/TFunction.h"
#include "catalog/TTable.h"
#include "foundation/config/AiSettings.h"
#include "foundation/grid/widgets/TStringGridView.h"
#include "platform/Platform.h"
#include "platform/widgets/SpokenNames.h"
#include "query/widgets/TsqlMemo2.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The chat takes three parts of the panel's height, the question one.
constexpr int kChatShare = 300;
constexpr int kQuestionShare = 100;
}  // namespace

// BuildPanel must run first: GridVariablesClear hides AiObject and fills the grid's header. The
// history then loads into TabHistory_.
TAI::TAI(QWidget* parent) : QWidget(parent) {
  Named(this, QStringLiteral("AI"));
  setWindowTitle(QStringLiteral("AI"));
  BuildPanel();
  GridVariablesClear();
  LoadChatHistory(TabHistory_, Directory());
}

// Panel2_ holds a vertical splitter with the chat tabs above. Below are the object label, the
// set-up notice, the question and variables tabs, and the button row.
void TAI::BuildPanel() {
  Panel2_ = Named(new QWidget(this), QStringLiteral("Panel2"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(Panel2_);

  // The splitter is parented to Panel2_ now, but Panel2_'s layout is made and given the splitter
  // only at the end of this method.
  auto* split = Named(new QSplitter(Qt::Vertical, Panel2_), QStringLiteral("SplitterQuestion"));
  pcChat = Named(new QTabWidget(split), QStringLiteral("pcChat"), QStringLiteral("Chat pages"));
  FChatVCL = Named(new TChatVCL(pcChat), QStringLiteral("ChatVCL"), QStringLiteral("Chat"));
  pcChat->addTab(FChatVCL, QStringLiteral("Chat"));

  auto* bottom = Named(new QWidget(split), QStringLiteral("PanelQuestion"));
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  AiObject = Named(new QLabel(bottom), QStringLiteral("AiObject"));
  QFont italic = AiObject->font();
  italic.setItalic(true);
  AiObject->setFont(italic);
  AiObject->hide();
  bottomLayout->addWidget(AiObject);

  auto* setupFrame = Named(new QFrame(bottom), QStringLiteral("pnlAiSetup"));
  setupFrame->setFrameShape(QFrame::StyledPanel);
  pnlAiSetup = setupFrame;
  auto* setupLayout = new QHBoxLayout(pnlAiSetup);
  labAiSetup = Named(new QLabel(QStringLiteral("No AI service is set up: the assistant needs the address of one."), pnlAiSetup),
                     QStringLiteral("labAiSetup"));
  labAiSetup->setWordWrap(true);
  // Plain text, so the notice is never read as rich text.
  labAiSetup->setTextFormat(Qt::PlainText);
  btnAiSetup = Named(new QPushButton(QStringLiteral("AI settings..."), pnlAiSetup), QStringLiteral("btnAiSetup"),
                     QStringLiteral("Open the AI settings"));
  btnAiSetup->hide();  // shown once there is something to open
  setupLayout->addWidget(labAiSetup, 1);
  setupLayout->addWidget(btnAiSetup);
  pnlAiSetup->hide();
  bottomLayout->addWidget(pnlAiSetup);

  pcQuestion = Named(new QTabWidget(bottom), QStringLiteral("pcQuestion"), QStringLiteral("Question pages"));
  mmQuestion = Named(new TsqlMemo2(pcQuestion, false), QStringLiteral("mmQuestion"), QStringLiteral("Question"));
  mmQuestion->setWrapMode(QsciScintilla::WrapWord);
  mmQuestion->setMarginWidth(0, 0);
  // Both the editor and its viewport are filtered, so Enter is caught whichever one receives the
  // key press (see eventFilter).
  mmQuestion->installEventFilter(this);
  mmQuestion->viewport()->installEventFilter(this);
  pcQuestion->addTab(mmQuestion, QStringLiteral("AI"));
  GridVariables = new TStringGridView(&variables_, pcQuestion);
  GridVariables->SetName(QStringLiteral("GridVariables"), QStringLiteral("Variables"));
  GridVariables->SetRowSelect(true);
  pcQuestion->addTab(GridVariables, QStringLiteral("Variables"));
  bottomLayout->addWidget(pcQuestion, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  Button1 = Named(new QPushButton(QStringLiteral("Skill"), bottom), QStringLiteral("Button1"));
  Button1->hide();
  buttons->addWidget(Button1);
  FAgentPopup = Named(new QMenu(this), QStringLiteral("FAgentPopup"), QStringLiteral("AI agents"));
  btnStop = Named(new QPushButton(QStringLiteral("Stop"), bottom), QStringLiteral("btnStop"), QStringLiteral("Stop the question"));
  btnStop->hide();  // shown while a question runs
  buttons->addWidget(btnStop);
  btnSend = Named(new QPushButton(QStringLiteral("Send"), bottom), QStringLiteral("btnSend"));
  buttons->addWidget(btnSend);
  bottomLayout->addLayout(buttons);
  // Stretch 3:1 keeps the chat larger when the panel resizes; setSizes sets the split at start.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  split->setSizes({kChatShare, kQuestionShare});

  auto* panelLayout = new QVBoxLayout(Panel2_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(split);

  connect(btnSend, &QPushButton::clicked, this, &TAI::btnSendClick);
  connect(btnStop, &QPushButton::clicked, this, &TAI::btnStopClick);
  // The lambda reads setupAction_ at click time, so a later SetSetupAction needs no reconnect.
  connect(btnAiSetup, &QPushButton::clicked, this, [this] {
    if (setupAction_) setupAction_();
  });
  connect(Button1, &QPushButton::clicked, this, &TAI::Button1Click);
  // The column is ignored: a double click anywhere in a row uses that row.
  connect(GridVariables, &TStringGridView::cellDoubleClicked, this, [this](int, int row) { GridVariablesDblClick(row); });
  connect(GridVariables, &TStringGridView::keyPressed, this, [this](QKeyEvent* event) {
    // Modifiers are tested with a bit mask, so Ctrl+Shift+C also copies. Other keys are left
    // unaccepted.
    if (event->key() != Qt::Key_C || !(event->modifiers() & Qt::ControlModifier)) return;
    GridVariablesCopy();
    event->accept();
  });
}

// An empty action hides the button; the notice's own visibility is not touched.
void TAI::SetSetupAction(std::function<void()> action) {
  setupAction_ = std::move(action);
  btnAiSetup->setVisible(static_cast<bool>(setupAction_));
}

void TAI::SettingsChanged() {
  // The notice is only ever hidden here, never shown.
  if (AiConfigured()) pnlAiSetup->hide();
}

// Stopping the indicator first keeps its timer from ticking on a cleared chat.
void TAI::ClearChatSafe() {
  StopProcessingAnimation();
  if (FChatVCL) FChatVCL->ClearChat();
}

void TAI::GridVariablesClear() {
  AiObject->hide();
  VariablesClear(variables_);
}

void TAI::GridVariablesAdd(const QString& name, const QString& value) {
  // The label takes the first variable's value before the add. Example: after a clear, adding
  // @TableName shows an empty label, and adding @TableDefinition then shows the table name. Three
  // selected lines (two CRs) append " (3 records)".
  AiObject->setText(FirstVariableValue(variables_));
  AiObject->show();
  VariablesAdd(variables_, name, value);
  const QString records = SelectedRecordsSuffix(variables_);
  if (!records.isEmpty()) AiObject->setText(AiObject->text() + records);
}

void TAI::Assign(const QString& selectedRows, const QObject* sender) {
  // Either the grid model or its view counts as a grid sender; any other sender is ignored.
  const bool fromGrid = qobject_cast<const TStringGrid*>(sender) || qobject_cast<const TStringGridView*>(sender);
  if (fromGrid && !selectedRows.trimmed().isEmpty()) GridVariablesAdd(QStringLiteral("@SelectedTableRecords"), selectedRows);
}

void TAI::Assign(TDb& db, TTable& table) { AssignTable(table.Name, db.GetScriptCreateTable(table, false)); }

void TAI::Assign(TDb& db, TFunction& routine) { AssignRoutine(routine.Name, routine.getDefinition(db)); }

namespace {
// While the chat is empty, an automatic question takes the place of the earlier one unless
// the user typed a question of their own.
void OfferQuestion(TsqlMemo2& editor, const TChatVCL* chat, const QString& question) {
  // A missing chat view counts as an empty chat.
  if (chat && !chat->Messages().empty()) return;
  if (!QuestionReplaceable(editor.text(), editor.selectedText())) return;
  editor.setText(question);
  // Selecting all lets the user replace the offered question by simply typing.
  editor.selectAll(true);
}
}  // namespace

void TAI::AssignTable(const QString& name, const QString& definition) {
  OfferQuestion(*mmQuestion, FChatVCL, ExplainTableQuestion(name));
  // Clearing first drops any earlier context, selected records included, so only this table's two
  // variables remain.
  GridVariablesClear();
  GridVariablesAdd(QStringLiteral("@TableName"), name);
  GridVariablesAdd(QStringLiteral("@TableDefinition"), definition);
}

void TAI::AssignRoutine(const QString& name, const QString& definition) {
  OfferQuestion(*mmQuestion, FChatVCL, ExplainRoutineQuestion(name));
  // Same order as AssignTable: offer the question, clear, then add the name before the definition
  // so the label shows the name.
  GridVariablesClear();
  GridVariablesAdd(QStringLiteral("@RoutineName"), name);
  GridVariablesAdd(QStringLiteral("@Routine"), definition);
}

void TAI::GridVariablesDblClick(int row) {
  // Row 0 is the header; rows outside the grid are ignored. Column 0 holds the name.
  if (row < 1 || row >= variables_.RowCount()) return;
  mmQuestion->setText(AppendVariableName(mmQuestion->text(), variables_.Cell(0, row)));
  // Switches to the question tab so the user sees the added name.
  pcQuestion->setCurrentWidget(mmQuestion);
}

void TAI::GridVariablesCopy() {
  // Copies whichever column is current, name or value, of the current row.
  Platform().clipboard().setText(variables_.Cell(variables_.Col(), variables_.CurrentRow()));
}

void TAI::DoVisible() {
  // Without hooks nothing shows and the start-up setting is not stored. The setting is written
  // only when it changes.
  if (!dock_.show) return;
  dock_.show(Panel2_);
  if (!AiOpenOnStart()) SetAiOpenOnStart(true);
}

void TAI::DoInvisible() {
  if (!dock_.hide) return;
  dock_.hide();
  if (AiOpenOnStart()) SetAiOpenOnStart(false);
}

// False when no shown hook is set.
bool TAI::PanelShown() const { return dock_.shown && dock_.shown(); }

void TAI::closeEvent(QCloseEvent* event) {
  // FormCloseQuery decides; a refused close is ignored and the window stays.
  if (FormCloseQuery()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool TAI::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == mmQuestion || watched == mmQuestion->viewport())) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Only Shift, Ctrl and Alt are kept, so keypad Enter (which carries the keypad modifier) still
    // sends. Shift+Enter and the like reach the editor as a new line.
    const auto modifiers = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (enter && modifiers == Qt::NoModifier) {
      btnSendClick();
      // Returning true consumes the key so the editor does not also insert a line break.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
