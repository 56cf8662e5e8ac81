// SPDX-License-Identifier: GPL-3.0-or-later
#include "ai/widgets/TChatVCL.h"

#include "ai/ChatBlockLook.h"
#include "ai/TChatMessage.h"
#include "ai/widgets/TCodeBlockControl.h"
#include "ai/widgets/TTextBlockControl.h"

#include <QLabel>
#include <QScrollBar>
#include <algorithm>

namespace {
// A header is placed 8 from the left. It takes 12 above, its own height, 8 below and kHeaderGap
// beneath that.
constexpr QMargins kHeaderMargins{8, 12, 2, 8};
constexpr int kHeaderGap = 2;
constexpr int kBlockGap = 4;

// Headers are the only QLabel entries in controls_; block controls are QFrame subclasses, so this
// cast tells the two apart.
bool IsHeader(const QWidget* control) { return qobject_cast<const QLabel*>(control) != nullptr; }
} // namespace

// content_ has no parent until setWidget gives it to the scroll area. With widgetResizable off,
// its size comes only from Relayout.
TChatVCL::TChatVCL(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
  setObjectName(QStringLiteral("ChatView"));
  setAccessibleName(QStringLiteral("Chat"));
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  content_->setObjectName(QStringLiteral("ChatContent"));
  content_->setAutoFillBackground(true);
  QPalette p = content_->palette();
  p.setColor(QPalette::Window, kChatBackground);
  content_->setPalette(p);
  setWidget(content_);
  setWidgetResizable(false);
}

// Set first so that resize events or calls arriving while the children are torn down do nothing.
TChatVCL::~TChatVCL() { FDestroying = true; }

// 16 is the block margins' left 8 plus right 8; for example, a viewport 400 wide gives blocks 384
// wide.
int TChatVCL::BlockWidth() const { return std::max(viewport()->width() - 16, 0); }

// During destruction or a rebuild, or for a null message, this returns nullptr and the message is
// destroyed with the argument.
TChatMessage* TChatVCL::AddMessage(std::unique_ptr<TChatMessage> message) {
  if (FDestroying || FRebuilding || !message) return nullptr;
  TChatMessage* added = message.get();
  FMessages.push_back(std::move(message));
  RenderMessage(*added);
  Relayout();
  ScrollToBottom();
  return added;
}

void TChatVCL::RemoveMessage(TChatMessage* message) {
  if (FDestroying || FRebuilding) return;
  const auto found = std::find_if(FMessages.begin(), FMessages.end(), [message](const auto& m) { return m.get() == message; });
  if (found == FMessages.end()) return;
  // The controls show blocks of the message: they go first.
  FreeControls();
  // Erasing destroys the message and its blocks; RebuildMessages then renders every remaining
  // message again.
  FMessages.erase(found);
  RebuildMessages();
}

void TChatVCL::RemoveLastMessage() {
  if (!FMessages.empty()) RemoveMessage(FMessages.back().get());
}

void TChatVCL::RebuildMessages() {
  if (FDestroying || FRebuilding) return;
  // The flag keeps resizeEvent and re-entrant calls from laying out or rebuilding while controls
  // are deleted and created.
  FRebuilding = true;
  FreeControls();
  for (const auto& message : FMessages) RenderMessage(*message);
  Relayout();
  FRebuilding = false;
  ScrollToBottom();
}

void TChatVCL::ClearChat() {
  if (FDestroying || FRebuilding) return;
  FRebuilding = true;
  FreeControls();
  FMessages.clear();
  // With no controls left, Relayout shrinks the content to a height of 1.
  Relayout();
  FRebuilding = false;
}

void TChatVCL::UpdateLastMessageText(const QString& text) {
  if (FDestroying || FRebuilding || controls_.empty()) return;
  // Only a text block in the last position is updated; when a code block comes last, nothing
  // changes. The belongs check keeps a control from writing through a block pointer the view no
  // longer holds.
  auto* last = qobject_cast<TTextBlockControl*>(controls_.back());
  if (last == nullptr || !BlockBelongsToMessages(last->SourceBlock())) return;
  last->SourceBlock()->SetText(text);
  // The width is unchanged, so no resize event would recompute the height; it is asked for
  // directly.
  last->UpdateHeight();
  Relayout();
}

void TChatVCL::ScrollToBottom() {
  if (FDestroying) return;
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool TChatVCL::BlockBelongsToMessages(const TChatBlock* block) const {
  return std::any_of(FMessages.begin(), FMessages.end(), [block](const auto& message) {
    return std::any_of(message->FBlocks.begin(), message->FBlocks.end(), [block](const auto& b) { return b.get() == block; });
  });
}

void TChatVCL::RenderMessage(const TChatMessage& message) {
  // The header's text and colour both come from the message's role.
  auto* header = new QLabel(ChatHeaderText(message.FRole), content_);
  header->setObjectName(QStringLiteral("RoleHeader"));
  header->setTextFormat(Qt::PlainText);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  QPalette p = header->palette();
  p.setColor(QPalette::WindowText, ChatHeaderColor(message.FRole));
  header->setPalette(p);
  header->show();
  controls_.push_back(header);
  for (const auto& block : message.FBlocks) {
    TChatBlockControl* control = nullptr;
    // Any block type other than cbtText is drawn as a code block.
    if (block->FBlockType == cbtText) {
      control = new TTextBlockControl(static_cast<TTextChatBlock*>(block.get()), message.FRole, content_);
    } else {
      const auto* code = static_cast<const TCodeChatBlock*>(block.get());
      control = new TCodeBlockControl(code->FLanguage, code->FCode, content_);
    }
    // The width is set before UpdateHeight so that the text wraps at the width Relayout will give
    // it.
    control->resize(BlockWidth(), control->height());
    control->UpdateHeight();
    control->show();
    controls_.push_back(control);
  }
}

void TChatVCL::FreeControls() {
  // Deleting a child also takes it out of content_.
  for (QWidget* control : controls_) delete control;
  controls_.clear();
}

// Stacks controls downward. Example: a header of height 16 at top 0 goes to y 12, and top becomes
// 12+16+8+2 = 38. A block 60 high then goes to y 42, and top becomes 38+4+60+4 = 106.
void TChatVCL::Relayout() {
  const int width = BlockWidth();
  int top = 0;
  for (QWidget* control : controls_) {
    if (IsHeader(control)) {
      const int height = control->sizeHint().height();
      control->setGeometry(kHeaderMargins.left(), top + kHeaderMargins.top(), width, height);
      top += kHeaderMargins.top() + height + kHeaderMargins.bottom() + kHeaderGap;
    } else {
      const QMargins m = TChatBlockControl::BlockMargins();
      control->resize(width, control->height());  // a new width computes the height again
      control->move(m.left(), top + m.top());
      top += m.top() + control->height() + kBlockGap;
    }
  }
  // The content takes the viewport's width and the stacked height, at least 1.
  content_->resize(viewport()->width(), std::max(top, 1));
}

void TChatVCL::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // A rebuild lays out once at its end, so resizes during it are skipped.
  if (!FDestroying && !FRebuilding) Relayout();
}
