// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/WidgetMessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// What the shown box displayed. The defaults differ from what the test expects, so a box that was
// never found fails the test.
struct TShownBox {
  Qt::TextFormat format = Qt::AutoText;
  QString labelText;
  bool labelRendersMarkup = true;
};

// Shows `text` in a real box, reads what the box shows and closes it.
TShownBox ShowAndRead(const QString& text) {
  TShownBox seen;
  // The zero-delay shot fires once `show` is inside its modal loop. It finds the visible box,
  // records what it shows and closes it with Ok, which ends `show`.
  QTimer::singleShot(0, [&seen] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box || !box->isVisible()) continue;
      seen.format = box->textFormat();
      // The object name Qt gives the message box's text label.
      if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        seen.labelText = label->text();
        seen.labelRendersMarkup = label->textFormat() != Qt::PlainText;
      }
      box->done(QMessageBox::Ok);
    }
  });
  TMessageBoxRequest request;
  request.text = text;
  request.type = TMsgDlgType::mtError;
  TWidgetMessageBoxes().show(request);
  return seen;
}
} // namespace

TEST(WidgetMessageBoxes, MarkupInTheTextIsShownAsTyped) {
  // Bold tags and an image reference that a rich-text label would render or load.
  const QString text = QStringLiteral("Error: <b>bold</b> <img src=\"file:///etc/x.png\">");
  const TShownBox seen = ShowAndRead(text);
  EXPECT_EQ(seen.format, Qt::PlainText);
  EXPECT_FALSE(seen.labelRendersMarkup);
  EXPECT_EQ(seen.labelText, text);
}
