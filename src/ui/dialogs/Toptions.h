// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Options": the data-sort choice and the data grid's colours for this run, and the
// assistant's settings, which the AI settings file (and, for its token, the secret store)
// keeps: the service's address and protocol, the model, the token, the time limit of its data
// requests, its language and panel state. "Test" tries the settings as they stand in the
// page, on a worker thread, with Stop. Made once and opened again and again.
#include "ai/AiServiceCheck.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QThread;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TOptColor;

class Toptions : public QDialog {
  Q_OBJECT
public:
  explicit Toptions(QWidget* parent = nullptr);

  // Shows the dialog modally: the "Common" tab first, the AI settings read; on any close
  // they are written.
  int Execute();
  // The same, opened on the "AI" tab.
  int ExecuteOnAiPage();
  ~Toptions() override;
  // The AI settings into the controls; the language list rebuilt with the stored text first.
  void LoadAISettings();
  // The page's values into the AI settings file (each only when it changed) and the token
  // into the secret store.
  void SaveAISettings();

  // "Test": one tiny request with the page's settings; the outcome shows in one line.
  void btnAiTestClick();
  void btnAiTestStopClick();
  bool AiTestRunning() const { return aiTest_ != nullptr; }
  // The page's settings.
  TAiEndpoint EndpointInPage() const;
  // Asks the chat endpoint for its models, on a worker; they fill the model list when it
  // answers.
  void FetchModels();

  // The option the colour panel shows (none while it is hidden).
  TOptColor* SelectedOption() const { return selected_; }

signals:
  // The AI settings were written (on every close).
  void aiSettingsSaved();

private:
  // A run on a worker thread whose end comes back to this dialog.
  struct TWorkerRun {
    std::shared_ptr<TAiFlags> flags;
    QPointer<QThread> thread;
  };

  int ExecuteOn(int page);
  QWidget* BuildCommonTab();
  QWidget* BuildColorsTab();
  QWidget* BuildAiTab();
  void TreeView1Click(QTreeWidgetItem* item);
  void ColorListBox1Click();
  void UpdateExample();
  void ProtocolChanged();
  void AiTestFinished(const TAiCheck& check);
  void ModelsFetched(const QStringList& models, int generation);
  // Starts `work` on a worker thread for `run`.
  static void StartRun(TWorkerRun& run, std::function<void(const TAiFlags&)> work);
  static void StopRun(TWorkerRun& run);

  QTabWidget* PageControl1_ = nullptr;
  QButtonGroup* RadioGroup1_ = nullptr;
  QTreeWidget* TreeView1_ = nullptr;
  QWidget* ColorPanel_ = nullptr;
  QListWidget* ColorListBox1_ = nullptr;
  QLabel* Example_ = nullptr;
  QComboBox* Language_ = nullptr;
  QCheckBox* aiAutoStart_ = nullptr;
  QLineEdit* edAiHost_ = nullptr;
  QComboBox* cbAiProtocol_ = nullptr;
  QComboBox* cbAiModel_ = nullptr;
  QLineEdit* edAiToken_ = nullptr;
  QSpinBox* seAiQueryTimeLimit_ = nullptr;
  QPushButton* btnAiTest_ = nullptr;
  QPushButton* btnAiTestStop_ = nullptr;
  QLabel* labAiTest_ = nullptr;
  std::unique_ptr<TWorkerRun> aiTest_;
  TWorkerRun modelsRun_;
  int modelsGeneration_ = 0;
  TOptColor* selected_ = nullptr;
};
