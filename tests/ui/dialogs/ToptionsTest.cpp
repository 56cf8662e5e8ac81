// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/Toptions.h"

#include "catalog/dialect/DataSort.h"
#include "data/DataCellStyle.h"
#include "data/TOptColor.h"
#include "foundation/config/AiSettings.h"
#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
class ToptionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    TOptColor::Init();
    SetDataSort(TDataSort::PrimaryKeyDescending);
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

  // Opens the dialog; `step` works its controls while it shows.
  void Open(const std::function<void(Toptions&)>& step) {
    dialogs->handlers.emplace_back([step](QObject* dialog) {
      step(*qobject_cast<Toptions*>(dialog));
      return static_cast<int>(QDialog::Accepted);
    });
    options->Execute();
    EXPECT_TRUE(dialogs->handlers.empty());
  }

  static void WriteAiFile(const QByteArray& text) {
    QFile file(AiSettingsFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  template <class T>
  static T* Find(Toptions& dialog, const char* name) {
    T* found = dialog.findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Clicks the child node `name` of the colour tree.
  static void ClickOption(Toptions& dialog, const char* name) {
    auto* tree = Find<QTreeWidget>(dialog, "TreeView1");
    const QList<QTreeWidgetItem*> found = tree->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    emit tree->itemClicked(found.first(), 0);
  }

  TScriptedDialogs* dialogs = nullptr;
  std::unique_ptr<Toptions> options;
};

TEST_F(ToptionsTest, WithoutAFileTheLocaleNameAndATickedBox) {
  QLocale::setDefault(QLocale::c());
  Open([](Toptions& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(Find<QTabWidget>(dialog, "PageControl1")->currentIndex(), 0);
    auto* language = Find<QComboBox>(dialog, "Language");
    EXPECT_EQ(language->currentText(), QStringLiteral("en-US"));
    EXPECT_EQ(language->itemText(0), QStringLiteral("en-US"));
    EXPECT_TRUE(language->findText(QStringLiteral("de-DE - Deutsch")) > 0);
    auto* autoStart = Find<QCheckBox>(dialog, "aiAutoStart");
    EXPECT_TRUE(autoStart->isChecked());
    EXPECT_TRUE(autoStart->isHidden());
  });
  QSettings file(AiSettingsFileName(), QSettings::IniFormat);
  EXPECT_EQ(file.value(QStringLiteral("AI/Language")).toString(), QStringLiteral("en-US"));
  EXPECT_EQ(file.value(QStringLiteral("AI/OpenOnStart")).toString(), QStringLiteral("1"));
}

TEST_F(ToptionsTest, ClosingWritesBothAndKeepsTheOtherKeys) {
  WriteAiFile("[AI]\nHost=ai.example.org\nToken=t0k3n\nEnabled=0\n\n[Foreign]\nKey=kept\n");
  Open([](Toptions& dialog) {
    Find<QComboBox>(dialog, "Language")->setEditText(QStringLiteral("sk-SK - slovenčina"));
    Find<QCheckBox>(dialog, "aiAutoStart")->setChecked(false);
  });
  QSettings file(AiSettingsFileName(), QSettings::IniFormat);
  EXPECT_EQ(file.value(QStringLiteral("AI/Language")).toString(), QStringLiteral("sk-SK - slovenčina"));
  EXPECT_EQ(file.value(QStringLiteral("AI/OpenOnStart")).toString(), QStringLiteral("0"));
  EXPECT_EQ(file.value(QStringLiteral("AI/Host")).toString(), QStringLiteral("ai.example.org"));
  EXPECT_EQ(file.value(QStringLiteral("AI/Token")).toString(), QStringLiteral("t0k3n"));
  EXPECT_EQ(file.value(QStringLiteral("AI/Enabled")).toString(), QStringLiteral("0"));
  EXPECT_EQ(file.value(QStringLiteral("Foreign/Key")).toString(), QStringLiteral("kept"));
  // A cancelled dialog writes too; reopened, it shows what was kept.
  dialogs->handlers.emplace_back([](QObject*) { return static_cast<int>(QDialog::Rejected); });
  options->Execute();
  EXPECT_EQ(AiLanguage(), QStringLiteral("sk-SK - slovenčina"));
  EXPECT_FALSE(AiOpenOnStart());
}

TEST_F(ToptionsTest, AStoredLanguageMatchingNoLocaleStaysFirst) {
  WriteAiFile("[AI]\nLanguage=Klingon\n");
  Open([](Toptions& dialog) {
    auto* language = Find<QComboBox>(dialog, "Language");
    EXPECT_EQ(language->itemText(0), QStringLiteral("Klingon"));
    EXPECT_EQ(language->currentText(), QStringLiteral("Klingon"));
    EXPECT_GT(language->count(), 100);
    EXPECT_EQ(language->findText(QStringLiteral("Klingon")), 0);
  });
  EXPECT_EQ(AiLanguage(), QStringLiteral("Klingon"));
}

TEST_F(ToptionsTest, DataSortStartsDescendingAndFollowsTheClick) {
  Open([](Toptions& dialog) {
    EXPECT_TRUE(Find<QRadioButton>(dialog, "DataSort0")->isChecked());
    Find<QRadioButton>(dialog, "DataSort1")->click();
  });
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
    EXPECT_TRUE(panel->isHidden());
    ClickOption(dialog, "Number");
    EXPECT_FALSE(panel->isHidden());
    auto* list = Find<QListWidget>(dialog, "ColorListBox1");
    ASSERT_NE(list->currentItem(), nullptr);
    EXPECT_EQ(list->currentItem()->text(), QStringLiteral("Blue"));
    const QList<QListWidgetItem*> green = list->findItems(QStringLiteral("Money Green"), Qt::MatchExactly);
    ASSERT_EQ(green.size(), 1);
    list->setCurrentItem(green.first());
    emit list->itemClicked(green.first());
    auto* example = Find<QLabel>(dialog, "Example");
    EXPECT_EQ(example->text(), QStringLiteral("Number"));
    EXPECT_EQ(example->palette().color(QPalette::WindowText), ColorToQColor(clMoneyGreen));
    EXPECT_EQ(example->palette().color(QPalette::Window), ColorToQColor(clBtnFace));
    // A background option: its colour fills the sample; a theme colour is offered first.
    ClickOption(dialog, "Same value");
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("clInfoBk"));
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_EQ(example->palette().color(QPalette::Window), ColorToQColor(clInfoBk));
    EXPECT_EQ(example->palette().color(QPalette::WindowText), QColor(Qt::black));
    // A group node hides the panel.
    emit Find<QTreeWidget>(dialog, "TreeView1")->itemClicked(Find<QTreeWidget>(dialog, "TreeView1")->topLevelItem(0), 0);
    EXPECT_TRUE(panel->isHidden());
  });
  TDataCellInput cell;
  cell.text = QStringLiteral("42");
  cell.numeric = true;
  EXPECT_EQ(DataCellStyle(cell).textColor, ColorToQColor(clMoneyGreen));
}
} // namespace
