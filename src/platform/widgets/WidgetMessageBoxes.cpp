// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/WidgetMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace {
// The order of this table is the order in which buttons are added. mbAll and mbYesToAll both map
// to YesToAll, so show gives mbAll a custom button of its own to let both appear.
constexpr std::pair<TMsgDlgBtn, QMessageBox::StandardButton> kButtons[] = {
    {mbYes, QMessageBox::Yes},           {mbNo, QMessageBox::No},
    {mbOK, QMessageBox::Ok},             {mbCancel, QMessageBox::Cancel},
    {mbAbort, QMessageBox::Abort},       {mbRetry, QMessageBox::Retry},
    {mbIgnore, QMessageBox::Ignore},     {mbAll, QMessageBox::YesToAll},
    {mbNoToAll, QMessageBox::NoToAll},   {mbYesToAll, QMessageBox::YesToAll},
    {mbHelp, QMessageBox::Help},         {mbClose, QMessageBox::Close},
};

// mtCustom, and any value not listed, shows no icon.
QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
  case TMsgDlgType::mtWarning: return QMessageBox::Warning;
  case TMsgDlgType::mtError: return QMessageBox::Critical;
  case TMsgDlgType::mtInformation: return QMessageBox::Information;
  case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
  case TMsgDlgType::mtCustom: break;
  }
  return QMessageBox::NoIcon;
}
} // namespace

int TWidgetMessageBoxes::show(const TMessageBoxRequest& request) {
  QMessageBox box(IconOf(request.type), request.caption, request.text, QMessageBox::NoButton,
                  QApplication::activeWindow());
  box.setObjectName(QStringLiteral("MessageBox"));
  // The text often carries a driver error or a server's value: show its characters, never markup.
  box.setTextFormat(Qt::PlainText);
  // Pairs each added button with its flag so the clicked button can be mapped back; a custom
  // caption changes only the text, not the button's role.
  QList<std::pair<QAbstractButton*, TMsgDlgBtn>> added;
  for (const auto& [flag, standard] : kButtons) {
    if (!(request.buttons & flag)) continue;
    // "All" and "Yes to all" share Qt's button; "All" takes a plain role of its own.
    QAbstractButton* button = flag == mbAll ? box.addButton(QStringLiteral("&All"), QMessageBox::YesRole)
                                            : box.addButton(standard);
    if (request.buttonCaptions.contains(flag)) button->setText(request.buttonCaptions.value(flag));
    added.append({button, flag});
  }
  // With none of the table's flags in request.buttons, a single OK button is added, so the box
  // always has a button to close it.
  if (added.isEmpty()) added.append({box.addButton(QMessageBox::Ok), mbOK});
  box.exec();
  for (const auto& [button, flag] : added)
    if (box.clickedButton() == button) return ModalResultOf(flag);
  // When clickedButton matches none of the added buttons, the result falls back to Cancel if it
  // was asked for, else No, else OK; for example, mbYes | mbNo gives mrNo.
  return (request.buttons & mbCancel) ? mrCancel : (request.buttons & mbNo) ? mrNo : mrOk;
}
