// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/Toptions.h"

#include "catalog/dialect/DataSort.h"
#include "data/DataCellStyle.h"
#include "data/TOptColor.h"
#include "foundation/config/AiSettings.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedHttp.h"
#include "platform/scripted/ScriptedSecretStore.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// Each test gets a fresh Toptions on scripted dialogs and message boxes, so Execute returns
// through a queued handler instead of waiting on a user.
class ToptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Colours and the data sort are process-wide; resetting them here and again in TearDown keeps
    // one test's choices from reaching the next.
    TOptColor::Init();
    SetDataSort(TDataSort::PrimaryKeyDescending);
    // The raw pointer is kept before ownership moves to Platform, so tests can still queue
    // handlers on the same object.
    auto d = std::make_unique<TScriptedDialogs>();
    dialogs = d.get();
    Platform().setDialogs(std::move(d));
    Platform().setMessageBoxes(std::make_unique<TScriptedMessageBoxes>());
    options = std::make_unique<Toptions>();
  }
  void TearDown() override {
    SetDataSort(TDataSort::PrimaryKeyDescending);
    TOptColor::Init();
  }

  // Opens the dialog (on the AI page with `aiPage`); `step` works its controls while it shows.
  void Open(const std::function<void(Toptions&)>& step, bool aiPage = false) {
    // The handler runs while the dialog is shown, works it through `step`, then reports Accepted
    // as if OK were pressed; `step` is captured by value so the queued lambda does not depend on
    // the caller's reference.
    dialogs->handlers.emplace_back([step](QObject* dialog) {
      step(*qobject_cast<Toptions*>(dialog));
      return static_cast<int>(QDialog::Accepted);
    });
    if (aiPage) options->ExecuteOnAiPage();
    else options->Execute();
    // An empty queue afterwards shows the dialog was shown and its handler consumed.
    EXPECT_TRUE(dialogs->handlers.empty());
  }

  static void WriteAiFile(const QByteArray& text) {
    // Opening WriteOnly replaces the whole settings file, so each test starts from exactly the
    // keys it writes.
    QFile file(AiSettingsFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  template <class T>
  static T* Find(Toptions& dialog, const char* name) {
    // findChild searches all descendants by object name; a miss is reported with the name, and
    // null is still returned to the caller.
    T* found = dialog.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Clicks the child node `name` of the colour tree.
  static void ClickOption(Toptions& dialog, const char* name) {
    auto* tree = Find<QTreeWidget>(dialog, "TreeView1");
    // MatchRecursive reaches the child nodes under the group nodes; the assertion requires the
    // name to occur once in the whole tree.
    const QList<QTreeWidgetItem*> found = tree->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    // Emitting itemClicked drives the dialog's handler directly, with no mouse event and no need
    // for the tree to be on screen.
    emit tree->itemClicked(found.first(), 0);
  }

  TScriptedDialogs* dialogs = nullptr;
  std::unique_ptr<Toptions> options;
};

TEST_F(ToptionsTest, WithoutAFileTheLocaleNameAndATickedBox) {
  // With the C locale as default and no settings file, the language box must show en-US as its
  // first and current item.
  QLocale::setDefault(QLocale::c());
  Open([](Toptions& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(Find<QTabWidget>(dialog, "PageControl1")->currentIndex(), 0);
    auto* language = Find<QComboBox>(dialog, "Language");
    EXPECT_EQ(language->currentText(), QStringLiteral("en-US"));
    EXPECT_EQ(language->itemText(0), QStringLiteral("en-US"));
    // Greater than 0 rather than at least 0: the entry must exist and sit below the first item.
    EXPECT_TRUE(language->findText(QStringLiteral("de-DE - Deutsch")) > 0);
    auto* autoStart = Find<QCheckBox>(dialog, "aiAutoStart");
    EXPECT_TRUE(autoStart->isChecked());
    // The box is hidden yet checked by default, and that default is what gets saved.
    EXPECT_TRUE(autoStart->isHidden());
  });
  // Nothing was changed in the dialog, yet the file now holds both AI keys, so accepting writes
  // the shown defaults out.
  QSettings file(AiSettingsFileName(), QSettings::IniFormat);
  EXPECT_EQ(file.value(QStringLiteral("AI/Language")).toString(), QStringLiteral("en-US"));
  // The flag is stored as the text "1", not "true".
  EXPECT_EQ(file.value(QStringLiteral("AI/OpenOnStart")).toString(), QStringLiteral("1"));
}

TEST_F(ToptionsTest, ClosingWritesBothAndKeepsTheOtherKeys) {
  // The store is kept by raw pointer so its contents can be read after Platform owns it.
  auto store = std::make_unique<TScriptedSecretStore>();
  TScriptedSecretStore* secrets = store.get();
  Platform().setSecrets(std::move(store));
  // The file starts with a plain token, AI keys the dialog does not show, and a group it knows
  // nothing about.
  WriteAiFile("[AI]\nHost=ai.example.org\nToken=t0k3n\nEnabled=0\n\n[Foreign]\nKey=kept\n");
  Open([](Toptions& dialog) {
    // setEditText puts free text into the editable box, whether or not it is one of the list's
    // items.
    Find<QComboBox>(dialog, "Language")->setEditText(QStringLiteral("sk-SK - slovenčina"));
    Find<QCheckBox>(dialog, "aiAutoStart")->setChecked(false);
  });
  QSettings file(AiSettingsFileName(), QSettings::IniFormat);
  EXPECT_EQ(file.value(QStringLiteral("AI/Language")).toString(), QStringLiteral("sk-SK - slovenčina"));
  EXPECT_EQ(file.value(QStringLiteral("AI/OpenOnStart")).toString(), QStringLiteral("0"));
  EXPECT_EQ(file.value(QStringLiteral("AI/Host")).toString(), QStringLiteral("ai.example.org"));
  // The token from before moved to the secret store with the save.
  EXPECT_FALSE(file.contains(QStringLiteral("AI/Token")));
  // The token from the file ends up in the secret store under AiTokenSecretKey.
  EXPECT_EQ(secrets->secrets.value(AiTokenSecretKey()), QStringLiteral("t0k3n"));
  EXPECT_EQ(file.value(QStringLiteral("AI/Enabled")).toString(), QStringLiteral("0"));
  // Keys of an unrelated group survive the rewrite of the file.
  EXPECT_EQ(file.value(QStringLiteral("Foreign/Key")).toString(), QStringLiteral("kept"));
  // A cancelled dialog writes too; reopened, it shows what was kept.
  dialogs->handlers.emplace_back([](QObject*) { return static_cast<int>(QDialog::Rejected); });
  options->Execute();
  EXPECT_EQ(AiLanguage(), QStringLiteral("sk-SK - slovenčina"));
  EXPECT_FALSE(AiOpenOnStart());
}

// The assistant's service is set up on the AI page: the values go to the keys the program
// reads, each only when it changed, and the token to the secret store alone.
TEST_F(ToptionsTest, TheAiPageKeepsTheServiceSettings) {
  auto store = std::make_unique<TScriptedSecretStore>();
  TScriptedSecretStore* secrets = store.get();
  Platform().setSecrets(std::move(store));
  // Only Language is set, so every AI-page control starts from its default and the language must
  // come through untouched.
  WriteAiFile("[AI]\nLanguage=en-GB\n");
  Open(
      [](Toptions& dialog) {
        // ExecuteOnAiPage opens the tab control at index 2.
        EXPECT_EQ(Find<QTabWidget>(dialog, "PageControl1")->currentIndex(), 2);
        auto* protocol = Find<QComboBox>(dialog, "cbAiProtocol");
        EXPECT_EQ(protocol->currentIndex(), 0);
        // With the first protocol the model box is disabled; choosing index 1 enables it.
        EXPECT_FALSE(Find<QComboBox>(dialog, "cbAiModel")->isEnabled());
        EXPECT_EQ(Find<QSpinBox>(dialog, "seAiQueryTimeLimit")->value(), 30);
        EXPECT_EQ(Find<QLineEdit>(dialog, "edAiToken")->echoMode(), QLineEdit::Password);
        // The spaces around the host are typed on purpose; AiHost later returns the trimmed text.
        Find<QLineEdit>(dialog, "edAiHost")->setText(QStringLiteral(" http://127.0.0.1:8080 "));
        protocol->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the test emits it to run the dialog's
        // handler as a user's choice would.
        emit protocol->activated(1);
        EXPECT_TRUE(Find<QComboBox>(dialog, "cbAiModel")->isEnabled());
        Find<QComboBox>(dialog, "cbAiModel")->setEditText(QStringLiteral("qwen2.5"));
        Find<QLineEdit>(dialog, "edAiToken")->setText(QStringLiteral("s3cret"));
        Find<QSpinBox>(dialog, "seAiQueryTimeLimit")->setValue(45);
      },
      true);
  QFile file(AiSettingsFileName());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  // The typed token never reaches the settings file, only the secret store.
  EXPECT_FALSE(text.contains("s3cret")) << text.constData();
  EXPECT_EQ(secrets->secrets.value(AiTokenSecretKey()), QStringLiteral("s3cret"));
  EXPECT_EQ(AiHost(), QStringLiteral("http://127.0.0.1:8080"));
  // Protocol index 1 is saved as the text "chat".
  EXPECT_EQ(AiProtocol(), QStringLiteral("chat"));
  EXPECT_EQ(AiModel(), QStringLiteral("qwen2.5"));
  EXPECT_EQ(AiQueryTimeLimitSeconds(), 45);
  EXPECT_EQ(AiLanguage(), QStringLiteral("en-GB"));
  // Reopened, it shows what was kept; unchanged values are not written again.
  Open([](Toptions& dialog) {
    EXPECT_EQ(Find<QLineEdit>(dialog, "edAiHost")->text(), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(Find<QComboBox>(dialog, "cbAiProtocol")->currentIndex(), 1);
    EXPECT_EQ(Find<QComboBox>(dialog, "cbAiModel")->currentText(), QStringLiteral("qwen2.5"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edAiToken")->text(), QStringLiteral("s3cret"));
  });
  EXPECT_FALSE(QSettings(AiSettingsFileName(), QSettings::IniFormat).contains(QStringLiteral("AI/Token")));
}

// "Test" runs on a worker with the page's values (not yet saved) and says in one line what
// came; the chat endpoint's models fill the list.
TEST_F(ToptionsTest, TestSaysWhatHappenedAndTheModelsFillTheList) {
  auto http = std::make_unique<TScriptedHttp>();
  TScriptedHttp* scripted = http.get();
  // The replies are handed out in the order the requests arrive: the first model list fills the
  // box when the page opens, the second reply answers Test, and a third reply, another model list,
  // is queued as well.
  http->responses.push_back({200, R"({"data":[{"id":"tiny-q4"},{"id":"big"}]})", {}});
  http->responses.push_back({200, R"({"model":"tiny-q4","choices":[{"message":{"content":"OK"}}]})", {}});
  http->responses.push_back({200, R"({"data":[{"id":"tiny-q4"},{"id":"big"}]})", {}});
  Platform().setHttp(std::move(http));
  // Host and protocol come from the file, so the page can fetch models from the saved values as it
  // opens.
  WriteAiFile("[AI]\nHost=http://127.0.0.1:11434\nProtocol=chat\n");
  Open(
      [scripted](Toptions& dialog) {
        auto* model = Find<QComboBox>(dialog, "cbAiModel");
        // The list fills asynchronously; qWaitFor spins the event loop for up to ten seconds until
        // both models are in.
        ASSERT_TRUE(QTest::qWaitFor([model] { return model->count() == 2; }, 10000));
        EXPECT_EQ(model->itemText(1), QStringLiteral("big"));
        // With no model stored, the first model listed becomes the current choice.
        EXPECT_EQ(model->currentText(), QStringLiteral("tiny-q4"));
        auto* line = Find<QLabel>(dialog, "labAiTest");
        dialog.btnAiTestClick();
        // Test runs on a worker; waiting until AiTestRunning is false lets its result reach the
        // label.
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.AiTestRunning(); }, 10000));
        EXPECT_EQ(line->text(), QStringLiteral("Answered by model tiny-q4."));
        EXPECT_TRUE(Find<QPushButton>(dialog, "btnAiTestStop")->isHidden());
        ASSERT_GE(scripted->requests.size(), 2);
        // The second request, the Test itself, goes to the chat completions path appended to the
        // host.
        EXPECT_EQ(scripted->requests[1].url, QStringLiteral("http://127.0.0.1:11434/v1/chat/completions"));
      },
      true);
}

// Stop ends a test that waits on a silent service.
TEST_F(ToptionsTest, StopEndsATestWaitingOnASilentService) {
  // This service never answers: send loops while the request's progress callback returns true and
  // reports Cancelled only once it returns false.
  class TSilent : public IHttpSeam {
  public:
    THttpResponse send(const THttpRequest& request) override {
      while (request.progress(0, -1)) QThread::msleep(5);
      return {0, {}, QStringLiteral("Cancelled"), THttpFailure::Cancelled};
    }
  };
  Platform().setHttp(std::make_unique<TSilent>());
  WriteAiFile("[AI]\nHost=https://ai.example.com\n");
  Open(
      [](Toptions& dialog) {
        // Right after the click, before any answer, the Stop button shows and the label reads
        // "Testing...".
        dialog.btnAiTestClick();
        auto* stop = Find<QPushButton>(dialog, "btnAiTestStop");
        EXPECT_FALSE(stop->isHidden());
        EXPECT_EQ(Find<QLabel>(dialog, "labAiTest")->text(), QStringLiteral("Testing..."));
        // TSilent can only return once progress returns false, so Stop must make the callback
        // refuse, and the label then reads "Stopped.".
        dialog.btnAiTestStopClick();
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.AiTestRunning(); }, 10000));
        EXPECT_EQ(Find<QLabel>(dialog, "labAiTest")->text(), QStringLiteral("Stopped."));
      },
      true);
}

TEST_F(ToptionsTest, AStoredLanguageMatchingNoLocaleStaysFirst) {
  // A stored language outside the locale list is placed in front of the more than a hundred locale
  // entries, selected, and saved back unchanged.
  WriteAiFile("[AI]\nLanguage=Klingon\n");
  Open([](Toptions& dialog) {
    auto* language = Find<QComboBox>(dialog, "Language");
    EXPECT_EQ(language->itemText(0), QStringLiteral("Klingon"));
    EXPECT_EQ(language->currentText(), QStringLiteral("Klingon"));
    EXPECT_GT(language->count(), 100);
    // findText returning 0 shows the stored text sits at the top of the list.
    EXPECT_EQ(language->findText(QStringLiteral("Klingon")), 0);
  });
  EXPECT_EQ(AiLanguage(), QStringLiteral("Klingon"));
}

TEST_F(ToptionsTest, DataSortStartsDescendingAndFollowsTheClick) {
  Open([](Toptions& dialog) {
    // DataSort0 matches the PrimaryKeyDescending set in SetUp; the radios map by index to the sort
    // values: 1 ascending, 2 without sorting.
    EXPECT_TRUE(Find<QRadioButton>(dialog, "DataSort0")->isChecked());
    Find<QRadioButton>(dialog, "DataSort1")->click();
  });
  // Accepting applies the click to the global DataSort, which the next opening shows as checked.
  EXPECT_EQ(DataSort(), TDataSort::PrimaryKeyAscending);
  Open([](Toptions& dialog) {
    EXPECT_TRUE(Find<QRadioButton>(dialog, "DataSort1")->isChecked());
    Find<QRadioButton>(dialog, "DataSort2")->click();
  });
  EXPECT_EQ(DataSort(), TDataSort::WithoutSorting);
}

TEST_F(ToptionsTest, AColourChosenForNumberShowsInTheSampleAndTheNextCell) {
  Open([](Toptions& dialog) {
    auto* panel = Find<QWidget>(dialog, "ColorPanel");
    // The colour panel stays hidden until a leaf option of the tree is clicked.
    EXPECT_TRUE(panel->isHidden());
    ClickOption(dialog, "Number");
    EXPECT_FALSE(panel->isHidden());
    auto* list = Find<QListWidget>(dialog, "ColorListBox1");
    ASSERT_NE(list->currentItem(), nullptr);
    // The list opens on the option's current colour, selected by its name.
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Blue"));
    const QList<QListWidgetItem*> green = list->findItems(QStringLiteral("Money Green"), Qt::MatchExactly);
    ASSERT_EQ(green.size(), 1);
    list->setCurrentItem(green.first());
    // Both the selection and the clicked signal are sent, as a real click would send them.
    emit list->itemClicked(green.first());
    auto* example = Find<QLabel>(dialog, "Example");
    EXPECT_EQ(example->text(), QStringLiteral("Number"));
    EXPECT_EQ(example->palette().color(QPalette::WindowText), ColorToQColor(clMoneyGreen));
    // A text-colour option keeps the button-face background in the sample.
    EXPECT_EQ(example->palette().color(QPalette::Window), ColorToQColor(clBtnFace));
    // A background option: its colour fills the sample; a theme colour is offered first.
    ClickOption(dialog, "Same value");
    // For a background option the theme colour clInfoBk is listed first and selected, and the
    // sample draws black text on it.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("clInfoBk"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(example->palette().color(QPalette::Window), ColorToQColor(clInfoBk));
    EXPECT_EQ(example->palette().color(QPalette::WindowText), QColor(Qt::black));
    // A group node hides the panel.
    emit Find<QTreeWidget>(dialog, "TreeView1")->itemClicked(Find<QTreeWidget>(dialog, "TreeView1")->topLevelItem(0), 0);
    EXPECT_TRUE(panel->isHidden());
  });
  // After the dialog closes, a numeric cell is styled with the chosen colour, so the choice
  // reached the shared colour settings.
  TDataCellInput cell;
  cell.text = QStringLiteral("42");
  cell.numeric = true;
  EXPECT_EQ(DataCellStyle(cell).textColor, ColorToQColor(clMoneyGreen));
}
} // namespace
