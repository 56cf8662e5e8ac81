// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes: MsgDlg and the four standard boxes, with button captions and
// titles in the language of SkrJazyk. Every box goes through Platform().messageBoxes().
#include "platform/MessageBoxSeam.h"

#include <QMap>
#include <QString>

// The language code of the message boxes: "SKY" at start-up; the main window sets "en".
// Beginning with "SK" -> Slovak, "CSY" -> Czech, anything else -> English.
extern QString SkrJazyk;

// Button -> caption for the language `jazyk` (every standard button except OK and Help/Close).
QMap<unsigned, QString> MsgDlgButtonCaptions(const QString& jazyk);
// True when the boxes use the Slovak/Czech titles (SkrJazyk begins with "SK" or is "CSY").
bool MsgDlgLocalTitles();

// Shows a modal box of the kind and buttons given with `ACaption` as its title; returns the
// modal result of the pressed button (TModalResult).
int MsgDlg(const QString& AText, const QString& ACaption, TMsgDlgType DlgType, TMsgDlgButtons Buttons);

// Confirmation, Yes/No, "Otázka"/"Question": true when Yes.
bool DlgOtazka(const QString& text);
// Information, OK, "Správa"/"Message": true when OK.
bool DlgSprava(const QString& text);
// Error, OK, "Chyba"/"Error": true when OK.
bool DlgChyba(const QString& text);
// Warning, Yes/No, "Chyba"/"Error": true when Yes.
bool DlgChybaOtazka(const QString& text);
