// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Modal message boxes: the kind of box, its buttons and the captions it shows.
#include <QMap>
#include <QString>

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message box; a set of them is an OR of the flags.
enum TMsgDlgBtn : unsigned {
  mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3,
  mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7,
  mbNoToAll = 1u << 8, mbYesToAll = 1u << 9, mbHelp = 1u << 10, mbClose = 1u << 11
};
using TMsgDlgButtons = unsigned;

// The answer of a modal box or dialog.
enum TModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
  mrYes = 6, mrNo = 7, mrClose = 8, mrHelp = 9, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14
};

// The modal result a button gives when pressed.
TModalResult ModalResultOf(TMsgDlgBtn button);

struct TMessageBoxRequest {
  QString text;
  QString caption;
  TMsgDlgType type = TMsgDlgType::mtInformation;
  TMsgDlgButtons buttons = mbOK;
  // Button → caption shown on it; buttons missing here keep the standard caption.
  QMap<unsigned, QString> buttonCaptions;
};

class IMessageBoxSeam {
public:
  virtual ~IMessageBoxSeam() = default;
  // Shows the box modally and returns the modal result of the pressed button.
  virtual int show(const TMessageBoxRequest& request) = 0;
};
