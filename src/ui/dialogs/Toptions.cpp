// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/Toptions.h"

#include "ai/AiChatBackend.h"
#include "catalog/dialect/DataSort.h"
#include "data/OptColorSample.h"
#include "data/TOptColor.h"
#include "data/widgets/OptColorTree.h"
#include "foundation/config/AiSettings.h"
#include "platform/Platform.h"
#include "ui/WidgetNames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Side, in pixels, of the square colour swatch drawn in front of each colour choice.
constexpr int kSwatch = 14;
// Index of the AI tab. It holds only while that tab is the third one added in the constructor;
// ExecuteOn and the tab-change handler compare page numbers against it.
constexpr int kAiPage = 2;
// Upper bound of the time-limit box: 24 × 60 × 60 = 86400 seconds.
constexpr int kMaxQuerySeconds = 24 * 60 * 60;
// Item data that marks the chat protocol choice. The other protocol item carries an empty string,
// and EndpointInPage and ProtocolChanged test for this value.
const QString kChat = QStringLiteral("chat");

// A small square icon filled with `color`, used in the colour list.
QIcon Swatch(TColor color) {
  QPixmap pixmap(kSwatch, kSwatch);
  pixmap.fill(ColorToQColor(color));
  return QIcon(pixmap);
}
} // namespace

// The tab order here fixes the page indexes: 0 Common, 1 Colors, 2 AI (kAiPage).
Toptions::Toptions(QWidget* parent) : QDialog(parent) {
  Named(this, QStringLiteral("options"));
  setWindowTitle(QStringLiteral("Options"));
  PageControl1_ = Named(new QTabWidget(this), QStringLiteral("PageControl1"), QStringLiteral("Options pages"));
  PageControl1_->addTab(BuildCommonTab(), QStringLiteral("Common"));
  PageControl1_->addTab(BuildColorsTab(), QStringLiteral("Colors"));
  PageControl1_->addTab(BuildAiTab(), QStringLiteral("AI"));
  // The chat endpoint's models are asked for when its page shows.
  connect(PageControl1_, &QTabWidget::currentChanged, this, [this](int page) {
    // The isVisible test skips the tab changes made before the dialog is shown, such as
    // ExecuteOn's setCurrentIndex. ExecuteOn starts that fetch itself.
    if (page == kAiPage && isVisible()) FetchModels();
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1_);
  // Fixed size: long texts on the pages have to fit 520×440.
  setFixedSize(520, 440);
}

// Both runs are cancelled and waited for, so no worker is still running code that captured `this`
// when the dialog goes away.
Toptions::~Toptions() {
  if (aiTest_) StopRun(*aiTest_);
  StopRun(modelsRun_);
}

// Each radio button's id is its position in `items`, and that id is cast to and from TDataSort.
// The item order must therefore follow TDataSort's values.
QWidget* Toptions::BuildCommonTab() {
  auto* page = Named(new QWidget(this), QStringLiteral("tsCommon"));
  auto* box = Named(new QGroupBox(QStringLiteral("Data sort"), page), QStringLiteral("RadioGroup1"));
  RadioGroup1_ = new QButtonGroup(box);
  auto* boxLayout = new QVBoxLayout(box);
  const QStringList items{QStringLiteral("by primary key descending"), QStringLiteral("by primary key ascending"),
                          QStringLiteral("without automatic sorting")};
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = Named(new QRadioButton(items[i], box), QStringLiteral("DataSort%1").arg(i));
    RadioGroup1_->addButton(radio, i);
    boxLayout->addWidget(radio);
  }
  // Selects the stored sort. Its numeric value must be 0, 1 or 2 for button() to find a button.
  RadioGroup1_->button(static_cast<int>(DataSort()))->setChecked(true);
  // A click stores the new sort at once. It does not wait for Save or for the dialog to close.
  connect(RadioGroup1_, &QButtonGroup::idClicked, this, [](int id) { SetDataSort(static_cast<TDataSort>(id)); });
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(box);
  layout->addStretch();
  return page;
}

// A tree of colour options on the left; on the right, a panel with the option's colour choices and
// a sample. The panel appears only once a leaf option is clicked.
QWidget* Toptions::BuildColorsTab() {
  auto* page = Named(new QWidget(this), QStringLiteral("tsColors"));
  TreeView1_ = Named(new QTreeWidget(page), QStringLiteral("TreeView1"), QStringLiteral("Colour options"));
  TreeView1_->setHeaderHidden(true);
  TreeView1_->clear();
  FillOptColorTree(*TreeView1_);
  TreeView1_->expandAll();
  // A click on a group row also goes to TreeView1Click, which hides the panel for it.
  connect(TreeView1_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { TreeView1Click(item); });

  ColorPanel_ = Named(new QWidget(page), QStringLiteral("ColorPanel"));
  auto* colorLabel = new QLabel(QStringLiteral("Color:"), ColorPanel_);
  ColorListBox1_ = Named(new QListWidget(ColorPanel_), QStringLiteral("ColorListBox1"), QStringLiteral("Color"));
  colorLabel->setBuddy(ColorListBox1_);
  connect(ColorListBox1_, &QListWidget::itemClicked, this, [this] { ColorListBox1Click(); });
  auto* exampleLabel = new QLabel(QStringLiteral("Example:"), ColorPanel_);
  Example_ = Named(new QLabel(ColorPanel_), QStringLiteral("Example"));
  Example_->setTextFormat(Qt::PlainText);
  Example_->setAutoFillBackground(true);
  Example_->setAlignment(Qt::AlignCenter);
  Example_->setFrameShape(QFrame::Panel);
  Example_->setMinimumHeight(32);
  auto* panelLayout = new QVBoxLayout(ColorPanel_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(colorLabel);
  panelLayout->addWidget(ColorListBox1_, 1);
  panelLayout->addWidget(exampleLabel);
  panelLayout->addWidget(Example_);
  ColorPanel_->hide();

  auto* layout = new QHBoxLayout(page);
  layout->addWidget(TreeView1_, 1);
  layout->addWidget(ColorPanel_, 1);
  return page;
}

// The AI settings form plus a test row. Every value here is read by LoadAISettings and written by
// SaveAISettings around each modal run.
QWidget* Toptions::BuildAiTab() {
  auto* page = Named(new QWidget(this), QStringLiteral("tsAI"));
  edAiHost_ = Named(new QLineEdit(page), QStringLiteral("edAiHost"), QStringLiteral("Address of the AI service"));
  edAiHost_->setPlaceholderText(QStringLiteral("https://ai.example.com or http://127.0.0.1:8080"));
  cbAiProtocol_ = Named(new QComboBox(page), QStringLiteral("cbAiProtocol"), QStringLiteral("Protocol"));
  cbAiProtocol_->addItem(QStringLiteral("Kestrel AI service"), QString());
  cbAiProtocol_->addItem(QStringLiteral("OpenAI-compatible chat endpoint"), kChat);
  cbAiModel_ = Named(new QComboBox(page), QStringLiteral("cbAiModel"), QStringLiteral("Model"));
  cbAiModel_->setEditable(true);
  // With NoInsert a typed model name stays as the edit text without being added to the list.
  // currentText still returns it.
  cbAiModel_->setInsertPolicy(QComboBox::NoInsert);
  edAiToken_ = Named(new QLineEdit(page), QStringLiteral("edAiToken"), QStringLiteral("Token"));
  edAiToken_->setEchoMode(QLineEdit::Password);
  edAiToken_->setPlaceholderText(QStringLiteral("none"));
  seAiQueryTimeLimit_ = Named(new QSpinBox(page), QStringLiteral("seAiQueryTimeLimit"), QStringLiteral("Time limit of data requests"));
  seAiQueryTimeLimit_->setRange(1, kMaxQuerySeconds);
  seAiQueryTimeLimit_->setSuffix(QStringLiteral(" s"));
  Language_ = Named(new QComboBox(page), QStringLiteral("Language"), QStringLiteral("Language"));
  Language_->setEditable(true);
  Language_->setInsertPolicy(QComboBox::NoInsert);
  aiAutoStart_ = Named(new QCheckBox(QStringLiteral("open AI on start program"), page), QStringLiteral("aiAutoStart"));
  // Hidden, but still loaded and saved, so the stored value survives each round of saving.
  aiAutoStart_->setVisible(false);

  btnAiTest_ = Named(new QPushButton(QStringLiteral("Test"), page), QStringLiteral("btnAiTest"), QStringLiteral("Test the AI service"));
  btnAiTestStop_ = Named(new QPushButton(QStringLiteral("Stop"), page), QStringLiteral("btnAiTestStop"), QStringLiteral("Stop the test"));
  btnAiTestStop_->hide();  // shown while a test runs
  labAiTest_ = Named(new QLabel(page), QStringLiteral("labAiTest"));
  labAiTest_->setTextFormat(Qt::PlainText);
  labAiTest_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // A one-pixel minimum stops a long test result from widening the row past the fixed-size dialog.
  labAiTest_->setMinimumWidth(1);
  auto* testRow = new QHBoxLayout;
  testRow->addWidget(btnAiTest_);
  testRow->addWidget(btnAiTestStop_);
  testRow->addWidget(labAiTest_, 1);

  auto* save = Named(new QPushButton(QStringLiteral("Save"), page), QStringLiteral("btnAISave"));
  // Save only closes the dialog. The settings are written after the modal run in ExecuteOn, which
  // also happens on any other close.
  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAiTest_, &QPushButton::clicked, this, &Toptions::btnAiTestClick);
  connect(btnAiTestStop_, &QPushButton::clicked, this, &Toptions::btnAiTestStopClick);
  // activated fires only on the user's choice, not on LoadAISettings' setCurrentIndex. A switch to
  // the chat protocol therefore enables the model box and fetches the models.
  connect(cbAiProtocol_, &QComboBox::activated, this, [this] {
    ProtocolChanged();
    FetchModels();
  });
  // editingFinished comes on Enter or when the box loses focus, so a new address is tried once
  // rather than on every keystroke.
  connect(edAiHost_, &QLineEdit::editingFinished, this, &Toptions::FetchModels);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Address:"), edAiHost_);
  form->addRow(QStringLiteral("Protocol:"), cbAiProtocol_);
  form->addRow(QStringLiteral("Model:"), cbAiModel_);
  form->addRow(QStringLiteral("Token:"), edAiToken_);
  form->addRow(QStringLiteral("Time limit of data requests:"), seAiQueryTimeLimit_);
  form->addRow(QStringLiteral("Language:"), Language_);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addLayout(testRow);
  layout->addWidget(aiAutoStart_);
  layout->addStretch();
  layout->addWidget(save, 0, Qt::AlignRight);
  return page;
}

int Toptions::Execute() { return ExecuteOn(0); }

int Toptions::ExecuteOnAiPage() { return ExecuteOn(kAiPage); }

// Order matters. The tab is set while the dialog is hidden, so no fetch starts from it. The sort
// buttons are refreshed, the settings are loaded, and only then are models fetched for the AI
// page. After the modal run a running test is stopped and the settings are saved whatever the
// result was.
int Toptions::ExecuteOn(int page) {
  PageControl1_->setCurrentIndex(page);
  RadioGroup1_->button(static_cast<int>(DataSort()))->setChecked(true);
  LoadAISettings();
  if (page == kAiPage) FetchModels();
  const int result = Platform().dialogs().execModal(this);
  if (aiTest_) StopRun(*aiTest_);
  SaveAISettings();
  return result;
}

// The model list is emptied, leaving only the stored model as the edit text until a fetch fills
// the list. ProtocolChanged runs last so the model box's enabled state matches the protocol just
// loaded.
void Toptions::LoadAISettings() {
  const QString language = AiLanguage();
  aiAutoStart_->setChecked(AiOpenOnStart());
  Language_->clear();
  Language_->addItems(AiLanguageChoices(language));
  Language_->setCurrentIndex(0);
  Language_->setEditText(language);
  edAiHost_->setText(AiHost().trimmed());
  // Index 1 is the chat protocol item, index 0 the other one.
  cbAiProtocol_->setCurrentIndex(AiChatProtocol() ? 1 : 0);
  cbAiModel_->clear();
  cbAiModel_->setEditText(AiModel());
  edAiToken_->setText(AiStoredToken());
  seAiQueryTimeLimit_->setValue(AiQueryTimeLimitSeconds());
  labAiTest_->clear();
  ProtocolChanged();
}

void Toptions::SaveAISettings() {
  SetAiLanguage(Language_->currentText());
  SetAiOpenOnStart(aiAutoStart_->isChecked());
  const TAiEndpoint endpoint = EndpointInPage();
  // The stored host is compared after trimming. For example, a stored " host " and a page showing
  // "host" count as unchanged, and nothing is written.
  if (endpoint.host != AiHost().trimmed()) SetAiHost(endpoint.host);
  const QString protocol = endpoint.chat ? kChat : QString();
  if (protocol != AiProtocol() && endpoint.chat != AiChatProtocol()) SetAiProtocol(protocol);
  if (endpoint.model != AiModel()) SetAiModel(endpoint.model);
  // A token still in the file from before moves to the secret store with this save.
  if (endpoint.token != AiStoredToken() || AiTokenInSettingsFile()) SetAiStoredToken(endpoint.token);
  // The spin box's range keeps the written value between 1 and 86400 seconds.
  if (seAiQueryTimeLimit_->value() != AiQueryTimeLimitSeconds()) SetAiQueryTimeLimitSeconds(seAiQueryTimeLimit_->value());
  // Emitted after every write, changed or not.
  emit aiSettingsSaved();
}

// Host and model are trimmed; the token is taken exactly as typed. The chat flag is true only when
// the chosen protocol item carries kChat.
TAiEndpoint Toptions::EndpointInPage() const {
  return {edAiHost_->text().trimmed(), cbAiProtocol_->currentData().toString() == kChat, cbAiModel_->currentText().trimmed(),
          edAiToken_->text()};
}

// The model can be picked only for the chat protocol.
void Toptions::ProtocolChanged() { cbAiModel_->setEnabled(cbAiProtocol_->currentData().toString() == kChat); }

// Each run gets fresh flags, shared by the worker lambda and `run`, so a cancel set through `run`
// reaches the worker. The thread deletes itself when it finishes, and the QPointer then reads
// null, so a later StopRun does not wait on a deleted thread.
void Toptions::StartRun(TWorkerRun& run, std::function<void(const TAiFlags&)> work) {
  run.flags = std::make_shared<TAiFlags>();
  QThread* thread = QThread::create([flags = run.flags, work = std::move(work)] { work(*flags); });
  thread->setObjectName(QStringLiteral("AiSettingsCheck"));
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  run.thread = thread;
  thread->start();
}

void Toptions::StopRun(TWorkerRun& run) {
  // On a run that was never started both members are empty and nothing happens.
  if (run.flags) run.flags->cancel = true;
  // The exchange looks at its flags every tenth of a second.
  if (run.thread) run.thread->wait();
}

// A second click while a test runs is ignored. The endpoint is copied at the click, so edits made
// during the test do not change it. The result comes back to the GUI thread through a queued call.
void Toptions::btnAiTestClick() {
  if (aiTest_) return;
  aiTest_ = std::make_unique<TWorkerRun>();
  labAiTest_->setText(QStringLiteral("Testing..."));
  btnAiTest_->setEnabled(false);
  btnAiTestStop_->setEnabled(true);
  btnAiTestStop_->show();
  StartRun(*aiTest_, [this, endpoint = EndpointInPage()](const TAiFlags& flags) {
    const TAiCheck check = CheckAiService(endpoint, flags);
    QMetaObject::invokeMethod(this, [this, check] { AiTestFinished(check); }, Qt::QueuedConnection);
  });
}

// Only the flag is set. The worker finishes, and AiTestFinished restores the buttons and clears
// the run.
void Toptions::btnAiTestStopClick() {
  if (!aiTest_) return;
  aiTest_->flags->cancel = true;
  btnAiTestStop_->setEnabled(false);  // once is enough; the test ends at its next look
}

void Toptions::AiTestFinished(const TAiCheck& check) {
  // The worker has already posted its result, so this wait only covers the end of its thread.
  if (aiTest_ && aiTest_->thread) aiTest_->thread->wait();
  aiTest_.reset();
  labAiTest_->setText(check.line);
  labAiTest_->setToolTip(check.line);
  btnAiTestStop_->hide();
  btnAiTest_->setEnabled(true);
  // A test that got an answer also refreshes the model list. FetchModels does nothing unless the
  // chat protocol and an address are set.
  if (check.result == TAiCheckResult::Answered) FetchModels();
}

// Nothing happens without the chat protocol or with an empty address. A running fetch is stopped
// before the next one starts.
void Toptions::FetchModels() {
  const TAiEndpoint endpoint = EndpointInPage();
  if (!endpoint.chat || endpoint.host.isEmpty()) return;
  StopRun(modelsRun_);
  // Each fetch gets a higher number. For example, fetch 1 is stopped when the address changes and
  // fetch 2 starts; a result from fetch 1 still queued carries 1 ≠ 2 and ModelsFetched drops it.
  const int generation = ++modelsGeneration_;
  StartRun(modelsRun_, [this, endpoint, generation](const TAiFlags& flags) {
    const QStringList models = FetchAiModels(endpoint, flags);
    QMetaObject::invokeMethod(this, [this, models, generation] { ModelsFetched(models, generation); }, Qt::QueuedConnection);
  });
}

void Toptions::ModelsFetched(const QStringList& models, int generation) {
  // An empty answer leaves the model box as it was.
  if (generation != modelsGeneration_ || models.isEmpty()) return;
  const QString current = cbAiModel_->currentText();
  cbAiModel_->clear();
  cbAiModel_->addItems(models);
  // The model typed or stored stays chosen; with none, the endpoint's first.
  cbAiModel_->setEditText(current.trimmed().isEmpty() ? models.first() : current);
}

// Only child rows map to an option, found by group text and name; when several match, the last one
// wins. A group row or an unmatched name hides the panel.
void Toptions::TreeView1Click(QTreeWidgetItem* item) {
  selected_ = nullptr;
  if (item != nullptr && item->parent() != nullptr) {
    const QString group = item->parent()->text(0);
    for (const auto& option : listOptColor)
      if (option->Parent == group && option->Name == item->text(0)) selected_ = option.get();
  }
  ColorPanel_->setVisible(selected_ != nullptr);
  if (selected_ == nullptr) return;
  ColorListBox1_->clear();
  // Each entry keeps its colour in UserRole for ColorListBox1Click. The entry equal to the
  // option's current colour is made current.
  for (const TNamedColor& choice : OptColorChoices(*selected_)) {
    auto* entry = new QListWidgetItem(Swatch(choice.color), choice.caption, ColorListBox1_);
    entry->setData(Qt::UserRole, choice.color);
    if (choice.color == selected_->Color) ColorListBox1_->setCurrentItem(entry);
  }
  UpdateExample();
}

// The chosen colour goes straight into the option, without waiting for Save or for the dialog to
// close.
void Toptions::ColorListBox1Click() {
  const QListWidgetItem* entry = ColorListBox1_->currentItem();
  if (selected_ == nullptr || entry == nullptr) return;
  selected_->Color = entry->data(Qt::UserRole).value<TColor>();
  UpdateExample();
}

// Needs a selected option; both callers return early when there is none. The sample shows the
// option's name in the colours OptColorSample derives.
void Toptions::UpdateExample() {
  const TOptColorSample sample = OptColorSample(*selected_);
  Example_->setText(selected_->Name);
  QPalette p = Example_->palette();
  p.setColor(QPalette::Window, sample.background);
  p.setColor(QPalette::WindowText, sample.text);
  Example_->setPalette(p);
}
