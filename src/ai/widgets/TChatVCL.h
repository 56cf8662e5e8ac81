// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The assistant's chat: a scrolling view of messages, each a bold role header and one panel
// per block. The view owns its messages; removing one renders the whole chat again.
#include <QScrollArea>
#include <memory>
#include <vector>

class QLabel;
class TChatBlock;
class TChatMessage;

class TChatVCL : public QScrollArea {
  Q_OBJECT
public:
  explicit TChatVCL(QWidget* parent = nullptr);
  ~TChatVCL() override;

  // Appends the message (the view takes it) and renders it below the last control.
  TChatMessage* AddMessage(std::unique_ptr<TChatMessage> message);
  // Deletes the message when the view holds it, then renders every message again.
  void RemoveMessage(TChatMessage* message);
  void RemoveLastMessage();
  void RebuildMessages();
  // Frees every control and message; DailyQuota stays.
  void ClearChat();
  // When the last control is a text block of one of the messages, that block takes the text.
  void UpdateLastMessageText(const QString& text);
  void ScrollToBottom();
  bool BlockBelongsToMessages(const TChatBlock* block) const;

  const std::vector<std::unique_ptr<TChatMessage>>& Messages() const { return FMessages; }
  // The headers and block controls, top to bottom.
  const std::vector<QWidget*>& Controls() const { return controls_; }

  // The quota notice was shown; never reset.
  bool DailyQuota = false;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void RenderMessage(const TChatMessage& message);
  void FreeControls();
  // Places every control from the top at the view's width.
  void Relayout();
  int BlockWidth() const;

  QWidget* content_;
  std::vector<std::unique_ptr<TChatMessage>> FMessages;
  std::vector<QWidget*> controls_;
  bool FDestroying = false;
  bool FRebuilding = false;
};
