// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog "Question": it shows the message and the statement, the user may edit the
// statement, and only "Run it" runs it.
#include "catalog/CatalogTestSupport.h"
#include "query/TrunSql.h"
#include "query/widgets/TrunSqlDialog.h"
#include "query/widgets/TsqlMemo2.h"

#include "platform/Platform.h"
#include "platform/scripted/ScriptedDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Each test gets a recorded MsSql catalog and a scripted dialog service in place of the platform
// one. The fixture keeps only a raw pointer to the scripted dialogs, because the unique_ptr itself
// is moved into Platform().
class TrunSqlDialogTest : public TRecordedCatalogTest {
protected:
  void SetUp() override {
    TRecordedCatalogTest::SetUp();
    SetUpRecord(QStringLiteral("MsSql"), TEngine::MsSql);
    auto scripted = std::make_unique<TScriptedDialogs>();
    // The pointer is taken before the move, since `scripted` is empty afterwards.
    dialogs = scripted.get();
    Platform().setDialogs(std::move(scripted));
    InstallRunSqlDialog();
  }
  // Clears TrunSql's question hook so that no later test reaches this fixture's dialog through it.
  void TearDown() override { TrunSql::SetQuestion(nullptr); }
  TScriptedDialogs* dialogs = nullptr;
};

TEST_F(TrunSqlDialogTest, ShowsTheQuestionAndRunsTheEditedStatement) {
  QString message, shownStatement, okCaption, cancelCaption;
  bool templateHidden = false;
  // The scripted dialogs call this handler in place of running the dialog. It reads what the
  // dialog shows, replaces the statement, presses OK, and its return value is taken as the
  // dialog's result.
  dialogs->handlers.emplace_back([&](QObject* object) {
    auto* dialog = qobject_cast<TrunSqlDialog*>(object);
    message = dialog->lblMessage->text();
    shownStatement = dialog->mmoSql->text();
    okCaption = dialog->OKBtn->text();
    cancelCaption = dialog->CancelBtn->text();
    templateHidden = dialog->lblTemplate->isHidden() && dialog->btnEditTemplate->isHidden();
    // The edited text holds two statements split by a GO line, so the runner should receive both,
    // with no GO, rather than the one statement the question started with.
    dialog->mmoSql->setText(QStringLiteral("ALTER TABLE t DROP COLUMN b\r\nGO\r\nALTER TABLE t DROP COLUMN c"));
    dialog->OKBtn->click();
    return dialog->result();
  });
  EXPECT_TRUE(TrunSql::showQuestion(QStringLiteral("Do you want to drop the column?"),
                                    QStringLiteral("ALTER TABLE t DROP COLUMN b\nGO"), nullptr, QString(), &db));
  EXPECT_EQ(dialogs->dialogsShown, QStringList{QStringLiteral("runSql")});
  EXPECT_EQ(message, QStringLiteral("Do you want to drop the column?"));
  EXPECT_EQ(shownStatement, QStringLiteral("ALTER TABLE t DROP COLUMN b\r\nGO"));
  EXPECT_EQ(okCaption, QStringLiteral("Run it"));
  EXPECT_EQ(cancelCaption, QStringLiteral("Cancel"));
  EXPECT_TRUE(templateHidden);
  // The runner got the edited text, not the original, split at GO into two statements with the GO
  // line dropped.
  EXPECT_EQ(runner.statements,
            (QStringList{QStringLiteral("ALTER TABLE t DROP COLUMN b"), QStringLiteral("ALTER TABLE t DROP COLUMN c")}));
}

// Cancel makes showQuestion return false and leaves the runner untouched.
TEST_F(TrunSqlDialogTest, CancelRunsNothing) {
  dialogs->handlers.emplace_back([](QObject* object) {
    auto* dialog = qobject_cast<TrunSqlDialog*>(object);
    dialog->CancelBtn->click();
    return dialog->result();
  });
  EXPECT_FALSE(TrunSql::showQuestion(QStringLiteral("Drop?"), QStringLiteral("DROP TABLE t"), nullptr, QString(), &db));
  EXPECT_TRUE(runner.statements.isEmpty());
}
TEST_F(TrunSqlDialogTest, ATitleBrokenByACarriageReturnShowsAsTwoLines) {
  QString message;
  dialogs->handlers.emplace_back([&](QObject* object) {
    message = qobject_cast<TrunSqlDialog*>(object)->lblMessage->text();
    // Returning 0 without pressing any button counts as not accepted, so Ask returns false.
    return 0;
  });
  EXPECT_FALSE(TrunSql::Ask(QStringLiteral("Delete constraint\rorders (customer_id) => customers (id)"), QStringLiteral("SELECT 1")));
  // The lone CR in the title is shown as LF, so the label reads as two lines.
  EXPECT_EQ(message, QStringLiteral("Delete constraint\norders (customer_id) => customers (id)"));
}
} // namespace
