// SPDX-License-Identifier: GPL-3.0-or-later
#include "query/widgets/TrunSqlDialog.h"

#include "platform/Platform.h"
#include "query/SqlEditorText.h"
#include "query/TrunSql.h"
#include "query/widgets/TsqlMemo2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Builds the confirmation dialog and installs it as the way TrunSql asks before running a
// generated statement. SetQuestion fills the bold message and the editor, and Statement reads the
// editor back, so the caller gets the statement as the user left it, not as it was passed in.
// InstallRunSqlDialog registers a callback that makes a fresh modal dialog for each question and
// returns the edited statement on accept or no value otherwise.
void Name(QWidget* widget, const QString& name) { widget->setObjectName(name); }
} // namespace

TrunSqlDialog::TrunSqlDialog(QWidget* parent) : QDialog(parent) {
  Name(this, QStringLiteral("runSql"));
  setWindowTitle(QStringLiteral("Question"));
  resize(700, 420);

  lblMessage = new QLabel(this);
  Name(lblMessage, QStringLiteral("lblMessage"));
  lblMessage->setWordWrap(true);
  QFont bold = lblMessage->font();
  bold.setBold(true);
  lblMessage->setFont(bold);

  mmoSql = new TsqlMemo2(this, true);
  Name(mmoSql, QStringLiteral("mmoSql"));

  lblTemplate = new QLabel(this);
  Name(lblTemplate, QStringLiteral("lblTemplate"));
  lblTemplate->hide();
  btnEditTemplate = new QPushButton(QStringLiteral("Edit template"), this);
  Name(btnEditTemplate, QStringLiteral("btnEditTemplate"));
  btnEditTemplate->hide();

  OKBtn = new QPushButton(QStringLiteral("Run it"), this);
  Name(OKBtn, QStringLiteral("OKBtn"));
  // When the focused widget does not use Enter itself, Enter presses "Run it".
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  Name(CancelBtn, QStringLiteral("CancelBtn"));
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblTemplate);
  buttons->addWidget(btnEditTemplate);
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMessage);
  layout->addWidget(mmoSql, 1);
  layout->addLayout(buttons);
}

void TrunSqlDialog::SetQuestion(const QString& message, const QString& statement) {
  // A title may break its line with a CR alone ("Delete constraint" + CR + the key).
  lblMessage->setText(QString(message).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  mmoSql->setText(ToCrLf(statement));
}

QString TrunSqlDialog::Statement() const { return mmoSql->text(); }

void InstallRunSqlDialog() {
  TrunSql::SetQuestion([](const QString& message, const QString& statement) -> std::optional<QString> {
    TrunSqlDialog dialog;
    dialog.SetQuestion(message, statement);
    // Any result other than Accepted, closing the window included, gives no value, which tells
    // TrunSql the question was declined.
    if (Platform().dialogs().execModal(&dialog) != QDialog::Accepted) return std::nullopt;
    return dialog.Statement();
  });
}
