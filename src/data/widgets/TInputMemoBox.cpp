// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/widgets/TInputMemoBox.h"

#include "platform/Platform.h"
#include "platform/widgets/SpokenNames.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


TInputMemoBox::TInputMemoBox(QWidget* parent) : QDialog(parent) {
  Named(this, "InputMemoBox", QStringLiteral("Edit value"));
  resize(440, 150);
  LblCaption = Named(new QLabel(this), "LblCaption");
  Memo = Named(new QPlainTextEdit(this), "Memo", QStringLiteral("Value"));
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The filter on the text box is what turns Enter into "Save" and Alt+Enter into a line break.
  Memo->installEventFilter(this);
  ComboBox1 = Named(new QComboBox(this), "ComboBox1", QStringLiteral("Value"));
  RadioGroup1 = Named(new QGroupBox(this), "RadioGroup1");
  radios_ = new QButtonGroup(this);
  auto* radioLayout = new QHBoxLayout(RadioGroup1);
  // Button ids 0, 1, 2 follow the captions' order (False, True, null); RadioIndex and
  // SetRadioIndex use these ids.
  const char* captions[] = {"False", "True", "null"};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QLatin1String(captions[i]), RadioGroup1);
    radio->setObjectName(QStringLiteral("Radio") + QLatin1String(captions[i]));
    radio->setAccessibleName(QLatin1String(captions[i]));
    radios_->addButton(radio, i);
    radioLayout->addWidget(radio);
  }
  btnSave = Named(new QPushButton(QStringLiteral("Save"), this), "btnSave");
  btnCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
  btnSave->setDefault(true);
  lblHint = Named(new QLabel(QStringLiteral("Enter = save; ALT + Enter = new line"), this), "lblHint");
  lblHint->setStyleSheet(QStringLiteral("color: grey"));
  connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblHint, 1);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LblCaption);
  layout->addWidget(Memo, 1);
  layout->addWidget(ComboBox1);
  layout->addWidget(RadioGroup1);
  layout->addLayout(buttons);
}

// Exactly one of the three editors stays visible for the given mode; the hint about Enter is shown
// only for text mode.
void TInputMemoBox::SetMode(TMode mode, const QString& caption, const QString& prompt) {
  setWindowTitle(caption);
  LblCaption->setText(prompt);
  Memo->setVisible(mode == TMode::Text);
  ComboBox1->setVisible(mode == TMode::Select);
  RadioGroup1->setVisible(mode == TMode::Choice);
  lblHint->setVisible(mode == TMode::Text);
}

bool TInputMemoBox::Run() { return Platform().dialogs().execModal(this) == QDialog::Accepted; }

// Focus goes to whichever editor SetMode made visible: the drop-down first, then the text box with
// its text selected, else the checked radio button. isVisibleTo(this) is checked against the
// dialog, so it holds for the chosen editor while the dialog itself is being shown.
void TInputMemoBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (ComboBox1->isVisibleTo(this)) {
    ComboBox1->setFocus();
  } else if (Memo->isVisibleTo(this)) {
    Memo->setFocus();
    Memo->selectAll();
  } else if (QAbstractButton* checked = radios_->checkedButton()) {
    checked->setFocus();
  }
}

bool TInputMemoBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Memo && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // The keypad flag is masked off so keypad Enter acts like Return; for example, Alt plus
      // keypad Enter still inserts a line break. Other combinations such as Shift+Enter fall
      // through to the default handling.
      const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
      if (mods == Qt::AltModifier) {
        Memo->insertPlainText(QStringLiteral("\n"));
        return true;
      }
      if (mods == Qt::NoModifier) {
        accept();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TInputMemoBox::InputMemoQuery(const QString& caption, const QString& prompt, QString& value) {
  SetMode(TMode::Text, caption, prompt);
  Memo->setPlainText(value);
  // The text is selected so typing replaces it at once.
  Memo->selectAll();
  if (!Run()) return false;
  value = Memo->toPlainText();
  return true;
}

QString TInputMemoBox::InputMemoBox(const QString& caption, const QString& prompt, const QString& Default) {
  QString value = Default;
  // The result is ignored: on "Cancel" value still holds Default, so Default is returned.
  InputMemoQuery(caption, prompt, value);
  return value;
}

int TInputMemoBox::RadioIndex() const { return radios_->checkedId(); }

void TInputMemoBox::SetRadioIndex(int index) {
  // An id with no button (outside 0..2) changes nothing.
  if (QAbstractButton* button = radios_->button(index)) button->setChecked(true);
}

bool TInputMemoBox::InputCheckBoxQuery(const QString& caption, const QString& prompt, const QString& nullMarker,
                                       QString& value) {
  SetMode(TMode::Choice, caption, prompt);
  // The comparison is case-insensitive after toUpper: "true" and "True" select True, and anything
  // else, including an empty string, selects null.
  const QString upper = value.toUpper();
  if (upper == QLatin1String("1") || upper == QLatin1String("TRUE"))
    SetRadioIndex(1);
  else if (upper == QLatin1String("0") || upper == QLatin1String("FALSE"))
    SetRadioIndex(0);
  else
    SetRadioIndex(2);
  if (!Run()) return false;
  // checkedId gives -1 when no button is checked; that case, like id 2, yields nullMarker.
  switch (RadioIndex()) {
  case 0: value = QStringLiteral("0"); break;
  case 1: value = QStringLiteral("1"); break;
  default: value = nullMarker; break;
  }
  return true;
}

bool TInputMemoBox::InputSelectQuery(const QString& caption, const QString& prompt, int& index, const QStringList& items) {
  SetMode(TMode::Select, caption, prompt);
  ComboBox1->clear();
  ComboBox1->addItems(items);
  // An out-of-range index falls back to the first item; for example, index 5 with 3 items
  // preselects item 0. With no items the box stays at -1.
  ComboBox1->setCurrentIndex(index >= 0 && index < items.size() ? index : 0);
  const bool saved = Run();
  // The drop-down is hidden again after every run, whether saved or cancelled.
  ComboBox1->setVisible(false);
  if (!saved) return false;
  index = ComboBox1->currentIndex();
  // Saving with an empty item list gives index -1 and so false.
  return index >= 0;
}

TInputMemoBox& InputMemoBoxDialog() {
  // Created on the first call with no parent and never deleted, so every caller gets the same
  // dialog.
  static TInputMemoBox* dialog = new TInputMemoBox;  // lives for the whole run, like the windows
  return *dialog;
}
