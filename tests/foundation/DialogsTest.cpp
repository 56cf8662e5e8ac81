// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Dialogs.h"
#include "support/TestText.h"

#include "platform/Platform.h"
#include "platform/scripted/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Swaps in scripted message boxes and restores SkrJazyk after each test, because the tests assign
// it and later tests read it.
class Dialogs : public ::testing::Test {
protected:
  void SetUp() override {
    savedLanguage_ = SkrJazyk;
    auto seam = std::make_unique<TScriptedMessageBoxes>();
    boxes = seam.get();
    Platform().setMessageBoxes(std::move(seam));
  }
  void TearDown() override { SkrJazyk = savedLanguage_; }

  TScriptedMessageBoxes* boxes = nullptr;

private:
  QString savedLanguage_;
};
} // namespace

// This holds only because every test restores SkrJazyk in TearDown.
TEST_F(Dialogs, TheLanguageStartsAsSlovak) { EXPECT_EQ(SkrJazyk, "SKY"); }

TEST_F(Dialogs, DlgOtazkaSpeaksTheLanguageOfSkrJazyk) {
  struct { const char* language; const char* title; const char* yes; const char* no; } cases[] = {
      {"SKY", "Otázka", "Án&o", "&Nie"},
      {"CSY", "Otázka", "An&o", "&Ne"},
      {"en", "Question", "&Yes", "&No"},
  };
  for (const auto& c : cases) {
    // SkrJazyk is read when the box is built, so changing it between calls changes the captions.
    SkrJazyk = q(c.language);
    boxes->shown.clear();
    // DlgOtazka returns true only for the queued mrYes. The queued mrNo below gives false.
    boxes->queueAnswer(mrYes);
    EXPECT_TRUE(DlgOtazka(QStringLiteral("Drop table orders?"))) << c.language;
    ASSERT_EQ(boxes->shown.size(), 1);
    const TMessageBoxRequest& box = boxes->shown.first();
    EXPECT_EQ(box.text, "Drop table orders?");
    EXPECT_EQ(box.caption, q(c.title)) << c.language;
    EXPECT_EQ(box.type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(box.buttons, mbYes | mbNo);
    EXPECT_EQ(box.buttonCaptions.value(mbYes), q(c.yes)) << c.language;
    EXPECT_EQ(box.buttonCaptions.value(mbNo), q(c.no)) << c.language;
    // Captions are set only for Yes and No, the two buttons this box shows.
    EXPECT_EQ(box.buttonCaptions.size(), 2) << c.language;  // only the buttons shown
  }
  boxes->queueAnswer(mrNo);
  EXPECT_FALSE(DlgOtazka(QStringLiteral("Again?")));
  EXPECT_EQ(boxes->unexpected, 0);
}

TEST_F(Dialogs, TheOtherStandardBoxes) {
  SkrJazyk = QStringLiteral("en");
  // DlgSprava and DlgChyba return true on mrOk. mrCancel below gives false. DlgChybaOtazka is a
  // Yes/No warning that returns true only on mrYes.
  boxes->queueAnswer(mrOk);
  EXPECT_TRUE(DlgSprava(QStringLiteral("Done.")));
  boxes->queueAnswer(mrOk);
  EXPECT_TRUE(DlgChyba(QStringLiteral("Failed.")));
  boxes->queueAnswer(mrYes);
  EXPECT_TRUE(DlgChybaOtazka(QStringLiteral("Failed. Go on?")));
  boxes->queueAnswer(mrNo);
  EXPECT_FALSE(DlgChybaOtazka(QStringLiteral("Failed. Go on?")));
  boxes->queueAnswer(mrCancel);  // closed without OK
  EXPECT_FALSE(DlgSprava(QStringLiteral("Closed.")));
  ASSERT_EQ(boxes->shown.size(), 5);
  // Only the first three boxes are checked. The fourth repeats the third, and the fifth repeats
  // the first.
  struct { const char* caption; TMsgDlgType type; TMsgDlgButtons buttons; } expected[] = {
      {"Message", TMsgDlgType::mtInformation, mbOK},
      {"Error", TMsgDlgType::mtError, mbOK},
      {"Error", TMsgDlgType::mtWarning, mbYes | mbNo},
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(boxes->shown[i].caption, q(expected[i].caption)) << i;
    EXPECT_EQ(boxes->shown[i].type, expected[i].type) << i;
    EXPECT_EQ(boxes->shown[i].buttons, expected[i].buttons) << i;
  }
  EXPECT_TRUE(boxes->shown[0].buttonCaptions.isEmpty());  // OK keeps its standard caption
  EXPECT_EQ(boxes->shown[1].text, "Failed.");

  // No answers are queued and the results are ignored. Only the captions matter, at indices 5 and
  // 6 after the five earlier boxes.
  SkrJazyk = QStringLiteral("SKY");
  DlgSprava(QStringLiteral("x"));
  DlgChyba(QStringLiteral("x"));
  EXPECT_EQ(boxes->shown[5].caption, q("Správa"));
  EXPECT_EQ(boxes->shown[6].caption, q("Chyba"));
}

TEST_F(Dialogs, MsgDlgCaptionsEveryStandardButtonButOk) {
  const TMsgDlgButtons all = mbYes | mbNo | mbOK | mbCancel | mbAbort | mbRetry | mbIgnore | mbAll | mbNoToAll | mbYesToAll;
  // "SK" gives the same captions as "SKY". Lower-case "sky" falls back to the English captions, so
  // the language match is case-sensitive.
  struct { const char* language; const char* captions[9]; } cases[] = {
      {"SKY", {"&Storno", "&Prerušiť", "&Znovu", "&Ignorovať", "Án&o", "&Nie", "&Všetko", "Ni&e všetkým", "Áno &všetkým"}},
      {"SK", {"&Storno", "&Prerušiť", "&Znovu", "&Ignorovať", "Án&o", "&Nie", "&Všetko", "Ni&e všetkým", "Áno &všetkým"}},
      {"CSY", {"&Storno", "&Přerušit", "&Znovu", "&Ignorovat", "An&o", "&Ne", "&Všechno", "&Ne všem", "Ano &všem"}},
      {"en", {"&Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No", "&All", "No to a&ll", "Yes to &all"}},
      {"sky", {"&Cancel", "&Abort", "&Retry", "&Ignore", "&Yes", "&No", "&All", "No to a&ll", "Yes to &all"}},
  };
  // Maps each position in the captions array to the button it names.
  const unsigned order[9] = {mbCancel, mbAbort, mbRetry, mbIgnore, mbYes, mbNo, mbAll, mbNoToAll, mbYesToAll};
  for (const auto& c : cases) {
    SkrJazyk = q(c.language);
    boxes->shown.clear();
    boxes->queueAnswer(mrRetry);
    // MsgDlg returns the queued answer unchanged and uses the given title as the caption.
    EXPECT_EQ(MsgDlg(QStringLiteral("text"), QStringLiteral("My title"), TMsgDlgType::mtWarning, all), mrRetry);
    ASSERT_EQ(boxes->shown.size(), 1);
    const TMessageBoxRequest& box = boxes->shown.first();
    EXPECT_EQ(box.caption, "My title");
    EXPECT_EQ(box.buttons, all);
    // OK keeps its standard caption, so only the other nine buttons are given one.
    EXPECT_FALSE(box.buttonCaptions.contains(mbOK)) << c.language;
    EXPECT_EQ(box.buttonCaptions.size(), 9) << c.language;
    for (int i = 0; i < 9; ++i) EXPECT_EQ(box.buttonCaptions.value(order[i]), q(c.captions[i])) << c.language << " #" << i;
  }
}
