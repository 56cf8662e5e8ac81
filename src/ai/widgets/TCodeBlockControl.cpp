// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/widgets/TCodeBlockControl.h"

#include "ai/ChatBlockLook.h"
#include "ai/ChatCodeRun.h"
#include "catalog/connlist/SelectedDb.h"
#include "foundation/Dialogs.h"
#include "platform/Platform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Fixed widths: each button 60 pixels, the language label 100.
constexpr int kButtonWidth = 60;
constexpr int kLabelWidth = 100;

void SetColors(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
  QPalette p = widget->palette();
  p.setColor(role, color);
  widget->setPalette(p);
}
} // namespace

// Only the text and language are kept here; the header and the code box are built by the first
// AdjustHeight.
TCodeBlockControl::TCodeBlockControl(const QString& language, const QString& code, QWidget* parent)
    : TChatBlockControl(parent), FCodeText(code), FLanguage(language) {
  setObjectName(QStringLiteral("CodeBlock"));
  SetPanelColor(kCodePanelColor);
}

// Built once, when AdjustHeight finds no code box. The header panel of fixed height holds the
// label, a stretch, then Copy and Run. The code box fills the rest below it.
void TCodeBlockControl::CreateParts() {
  FHeaderPanel = new QWidget(this);
  FHeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
  FHeaderPanel->setFixedHeight(kCodeHeaderHeight);
  FHeaderPanel->setAutoFillBackground(true);
  SetColors(FHeaderPanel, QPalette::Window, kCodeHeaderColor);
  FLangLabel = new QLabel(FLanguage.toUpper(), FHeaderPanel);
  FLangLabel->setObjectName(QStringLiteral("LangLabel"));
  FLangLabel->setTextFormat(Qt::PlainText);
  FLangLabel->setFixedWidth(kLabelWidth);
  QFont bold = FLangLabel->font();
  bold.setBold(true);
  FLangLabel->setFont(bold);
  SetColors(FLangLabel, QPalette::WindowText, kCodeLabelColor);
  FCopyButton = new QPushButton(QStringLiteral("Copy"), FHeaderPanel);
  FCopyButton->setObjectName(QStringLiteral("CopyButton"));
  FCopyButton->setFixedWidth(kButtonWidth);
  FRunButton = new QPushButton(QStringLiteral("Run"), FHeaderPanel);
  FRunButton->setObjectName(QStringLiteral("RunButton"));
  FRunButton->setFixedWidth(kButtonWidth);
  // Whether Run shows is decided once, when the parts are built.
  FRunButton->setVisible(ChatRunAvailable());
  connect(FCopyButton, &QPushButton::clicked, this, &TCodeBlockControl::CopyClick);
  connect(FRunButton, &QPushButton::clicked, this, &TCodeBlockControl::RunClick);
  auto* header = new QHBoxLayout(FHeaderPanel);
  header->setContentsMargins(8, 0, 2, 0);
  header->addWidget(FLangLabel, 0, Qt::AlignVCenter);
  header->addStretch();
  header->addWidget(FCopyButton);
  header->addWidget(FRunButton);

  // The Monospace hint lets another fixed-width family stand in when Consolas is missing.
  QFont mono(QStringLiteral("Consolas"), 9);
  mono.setStyleHint(QFont::Monospace);
  FCodeMemo = NewMemo(QStringLiteral("CodeMemo"), QStringLiteral("Chat code"), mono, FCodeText);
  // Without wrapping, long lines scroll sideways, so the block's height depends only on the number
  // of lines and not on its width.
  FCodeMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  FCodeMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPalette p = FCodeMemo->palette();
  p.setColor(QPalette::Base, kCodePanelColor);
  p.setColor(QPalette::Text, kCodeTextColor);
  FCodeMemo->setPalette(p);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FHeaderPanel);
  // Stretch 1 gives the code box all the height below the fixed header.
  layout->addWidget(FCodeMemo, 1);
  FHeaderPanel->show();
  FCodeMemo->show();
}

void TCodeBlockControl::AdjustHeight() {
  if (FCodeMemo == nullptr) CreateParts();
  // For plain text each line is one document block, so three lines of code give CodeBlockHeight(3)
  // at any width.
  setFixedHeight(CodeBlockHeight(FCodeMemo->document()->blockCount()));
}

void TCodeBlockControl::CopyClick() {
  // The clipboard gets the text given at construction.
  Platform().clipboard().setText(FCodeText);
  DlgSprava(QStringLiteral("The code has been copied to the clipboard."));
}

// The database selected at the moment of the click receives the code.
void TCodeBlockControl::RunClick() { RunChatCode(FCodeText, GetSelectedDb()); }
