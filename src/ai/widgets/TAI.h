// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assistant. Its window is never shown: only its panel `Panel2` is docked into the main
// window (chat above; the question editor "AI" and the context variables "Variables" below).
// A question runs on a worker thread (one at a time) through the question runner; the
// runner reaches the chat, the indicator, the variables and the open database through this
// object's host members, which hand their work to the window's thread and wait.
#include "ai/AiChatList.h"
#include "ai/AiConversationHost.h"
#include "ai/AiFlags.h"
#include "ai/AiQuestionRunner.h"
#include "foundation/grid/TStringGrid.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QThread;
class QTimer;
class TChatMessage;
class TChatVCL;
class TFunction;
class TStringGridView;
class TTable;
class TsqlMemo2;

class TAI : public QWidget, public IAiConversationHost {
  Q_OBJECT
public:
  // How the main window shows and hides the docked panel.
  struct TDockHooks {
    std::function<void(QWidget* panel)> show;  // docks the panel and shows the assistant's area
    std::function<void()> hide;                // hides the area (leaving the fill state first)
    std::function<bool()> shown;               // the area shows
  };

  // Reads the chats of earlier runs from the history folder.
  explicit TAI(QWidget* parent = nullptr);
  ~TAI() override;

  // --- Wiring (set once at start) ---
  void SetQuestionRunner(TAiQuestionRunner runner) { runner_ = std::move(runner); }
  void SetDockHooks(TDockHooks hooks) { dock_ = std::move(hooks); }
  // The connection the assistant works on (none when nothing is selected).
  void SetOpenDbProvider(std::function<TDb*()> provider) { openDb_ = std::move(provider); }
  // What a close asked for during a question does when the question ends (closing this
  // window when not set).
  void SetCloseAction(std::function<void()> action) { closeAction_ = std::move(action); }
  // What the set-up notice's button does: open the assistant's settings. Without one the
  // notice shows no button.
  void SetSetupAction(std::function<void()> action);

  // --- Controls ---
  QWidget* Panel2() const { return Panel2_; }
  TChatVCL* Chat() const { return FChatVCL; }
  TsqlMemo2* Question() const { return mmQuestion; }
  QPushButton* SendButton() const { return btnSend; }
  QPushButton* StopButton() const { return btnStop; }
  QPushButton* SkillButton() const { return Button1; }
  QMenu* AgentPopup() const { return FAgentPopup; }
  QLabel* ObjectLabel() const { return AiObject; }
  QTabWidget* QuestionPages() const { return pcQuestion; }
  TStringGridView* VariablesView() const { return GridVariables; }
  const TStringGrid& VariablesGrid() const { return variables_; }
  TAiChatList& TabHistory() { return TabHistory_; }
  // The notice shown when a question is sent while no AI service is set up.
  QWidget* SetupNotice() const { return pnlAiSetup; }
  QPushButton* SetupButton() const { return btnAiSetup; }

  // --- The panel ---
  // Stops the indicator and clears the chat view.
  void ClearChatSafe();
  void GridVariablesClear();
  void GridVariablesAdd(const QString& name, const QString& value);
  // The rows selected in a data grid: added as "@SelectedTableRecords" when `sender` is a
  // grid and the text is not blank.
  void Assign(const QString& selectedRows, const QObject* sender);
  // A selected table or routine becomes the context (and, while the chat is empty, the
  // automatic question "Explain …" unless the user typed one).
  void Assign(TDb& db, TTable& table);
  void Assign(TDb& db, TFunction& routine);
  void AssignTable(const QString& name, const QString& definition);
  void AssignRoutine(const QString& name, const QString& definition);
  // A double click on a variable row: its name joins the question.
  void GridVariablesDblClick(int row);
  // Ctrl+C in the variables: the current cell's text on the clipboard.
  void GridVariablesCopy();
  // Show or hide the docked panel; both store "open AI on start program".
  void DoVisible();
  void DoInvisible();
  bool PanelShown() const;

  // --- The processing indicator ---
  void StartProcessingAnimation() override;
  void AnimateProcessingMessage();  // one tick of its timer
  void StopProcessingAnimation() override;
  // The indicator's text; empty while none shows.
  QString ProcessingText() const;
  bool ProcessingTimerActive() const;

  // --- Chats ---
  // Only while the new-chat entry is selected: a new chat is made for the question and
  // selected.
  bool CreateNewChat(const QString& question);
  void SaveHistory() override;
  // The history folder (created when missing).
  static QString Directory();

  // --- Questions ---
  // Starts the question in the editor (nothing while one runs or the assistant closes).
  // While no AI service is set up, nothing is sent: the set-up notice shows instead.
  void btnSendClick();
  // Hides the set-up notice once a service is set up (after its settings changed).
  void SettingsChanged();
  // False, with a box, when the question editor is empty.
  bool ValidateInput();
  // Whether the assistant may close now: during a question the close waits for its end.
  bool FormCloseQuery();
  bool RequestRunning() const { return FRequestRunning; }
  bool Closing() const { return flags_.closing.load(); }
  // Asks the running question to stop.
  void CancelRequest() { flags_.cancel = true; }
  // Runs `work` on a worker thread as a question runs: the panel shows, with the processing
  // indicator and Stop, which (or Esc) sets the flags `work` watches; the window keeps
  // drawing and takes no other input. False when stopped, or when a question already runs;
  // an exception of `work` reaches the caller.
  bool RunStoppable(const std::function<void(const TAiFlags&)>& work);
  // "Stop", shown while a question runs: asks it to stop; its wait for the service ends
  // within a tenth of a second and the chat says that it was stopped.
  void btnStopClick();
  const TAiFlags& Flags() const { return flags_; }

  // --- AI agents ---
  // "Skill": the agent menu, built afresh and opened below the button.
  void Button1Click();
  // The agent menu of the selected connection: one item per agent (its id as the item's
  // data), or one disabled "(no AI agents found)". A load failure shows its box first.
  void BuildAgentMenu();
  // An agent chosen in the menu: its editor; once saved, the agent runs in a new chat.
  void AgentMenuItemClick(qint64 agentId);

  // --- Hand-offs (ignored whole while a question runs) ---
  // The activity log's failed statement: "fix this error: " + message, sent at once.
  void AnalyzeError(const QString& message, const QString& statement);
  // "Add new by AI" of the foreign keys: the table and its script, sent at once.
  void AddNewByAi(const QString& tableName, const QString& tableDefinition);
  // "Create tables by AI": the question is prepared and the panel shown; nothing is sent.
  void CreateTablesByAi();

  // --- Host of a conversation (callable from the worker thread) ---
  QString Engine() override;
  QString SelectedChatId() override;
  bool ChatHasMessages() override;
  void Log(const QString& role, const QString& text) override;
  void ClearQuestion() override;
  void ClearChat() override;
  void ScrollChatToEnd() override;
  void ShowQuotaNotice(const QString& timeText) override;
  void ShowPartialAnswer(const QString& text) override;
  void EndPartialAnswer(bool keep) override;
  QList<QPair<QString, QString>> Variables() override;
  void WithOpenDb(const std::function<void(TDb*)>& step) override;

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildPanel();
  // Question and variables of a hand-off that starts a chat of its own.
  void PrepareHandOff(const QString& question);
  void FinishQuestion(const TAiQuestionOutcome& outcome, const QString& chatId);
  // The state of a running question: Send off, Stop shown, the wait cursor; and back.
  void BeginRunning();
  void EndRunning();
  void LogInPlace(const QString& role, const QString& text);
  // `message` is still one of the chat's (the chat may have been cleared meanwhile).
  bool ChatHolds(const TChatMessage* message) const;

  QWidget* Panel2_ = nullptr;
  QTabWidget* pcChat = nullptr;
  TChatVCL* FChatVCL = nullptr;
  QLabel* AiObject = nullptr;
  QTabWidget* pcQuestion = nullptr;
  TsqlMemo2* mmQuestion = nullptr;
  TStringGridView* GridVariables = nullptr;
  QPushButton* btnSend = nullptr;
  QPushButton* btnStop = nullptr;
  QPushButton* Button1 = nullptr;
  QMenu* FAgentPopup = nullptr;
  QWidget* pnlAiSetup = nullptr;
  QLabel* labAiSetup = nullptr;
  QPushButton* btnAiSetup = nullptr;
  std::function<void()> setupAction_;
  TStringGrid variables_;
  TAiChatList TabHistory_;

  TChatMessage* FProcessingMessage = nullptr;
  TChatMessage* partialAnswer_ = nullptr;  // the answer that is arriving, while it shows
  QTimer* FProcessingTimer = nullptr;
  int FProcessingAnimationStep = 0;

  bool FRequestRunning = false;
  bool FClosePending = false;
  bool stopAsked_ = false;  // the user pressed Stop during this question
  TAiFlags flags_;
  QPointer<QThread> worker_;

  TAiQuestionRunner runner_;
  TDockHooks dock_;
  std::function<TDb*()> openDb_;
  std::function<void()> closeAction_;
};
