// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Dialogs.h"

#include "platform/Platform.h"

// Read afresh by every MsgDlg and title lookup, so a new value changes only boxes shown after it;
// "SKY" begins with "SK" and so starts the boxes in Slovak.
QString SkrJazyk = QStringLiteral("SKY");

namespace {
enum class TJazyk { Slovak, Czech, English };

// Slovak needs only the prefix ("SK", "SKY" and "SKX" all match), while Czech needs exactly "CSY",
// so "csy" or "CS" fall to English, as does "en".
TJazyk jazykOf(const QString& jazyk) {
  if (jazyk.startsWith(QStringLiteral("SK"))) return TJazyk::Slovak;
  if (jazyk == QStringLiteral("CSY")) return TJazyk::Czech;
  return TJazyk::English;
}
} // namespace

// Builds a fresh map on each call with nine entries; mbOK has none, so an OK-only box passes the
// seam no caption. The "&" marks the letter Qt underlines as the button's shortcut.
QMap<unsigned, QString> MsgDlgButtonCaptions(const QString& jazyk) {
  QMap<unsigned, QString> captions;
  switch (jazykOf(jazyk)) {
  case TJazyk::Slovak:
    captions[mbCancel] = QStringLiteral("&Storno");
    captions[mbAbort] = QStringLiteral("&Prerušiť");
    captions[mbRetry] = QStringLiteral("&Znovu");
    captions[mbIgnore] = QStringLiteral("&Ignorovať");
    captions[mbYes] = QStringLiteral("Án&o");
    captions[mbNo] = QStringLiteral("&Nie");
    captions[mbAll] = QStringLiteral("&Všetko");
    captions[mbNoToAll] = QStringLiteral("Ni&e všetkým");
    captions[mbYesToAll] = QStringLiteral("Áno &všetkým");
    break;
  case TJazyk::Czech:
    captions[mbCancel] = QStringLiteral("&Storno");
    captions[mbAbort] = QStringLiteral("&Přerušit");
    captions[mbRetry] = QStringLiteral("&Znovu");
    captions[mbIgnore] = QStringLiteral("&Ignorovat");
    captions[mbYes] = QStringLiteral("An&o");
    captions[mbNo] = QStringLiteral("&Ne");
    captions[mbAll] = QStringLiteral("&Všechno");
    captions[mbNoToAll] = QStringLiteral("&Ne všem");
    captions[mbYesToAll] = QStringLiteral("Ano &všem");
    break;
  case TJazyk::English:
    captions[mbCancel] = QStringLiteral("&Cancel");
    captions[mbAbort] = QStringLiteral("&Abort");
    captions[mbRetry] = QStringLiteral("&Retry");
    captions[mbIgnore] = QStringLiteral("&Ignore");
    captions[mbYes] = QStringLiteral("&Yes");
    captions[mbNo] = QStringLiteral("&No");
    captions[mbAll] = QStringLiteral("&All");
    captions[mbNoToAll] = QStringLiteral("No to a&ll");
    captions[mbYesToAll] = QStringLiteral("Yes to &all");
    break;
  }
  return captions;
}

bool MsgDlgLocalTitles() { return jazykOf(SkrJazyk) != TJazyk::English; }

int MsgDlg(const QString& AText, const QString& ACaption, TMsgDlgType DlgType, TMsgDlgButtons Buttons) {
  TMessageBoxRequest request;
  request.text = AText;
  request.caption = ACaption;
  request.type = DlgType;
  request.buttons = Buttons;
  // Keys are button flags tested against the mask, so for mbYes | mbNo only those two captions go
  // into the request.
  const QMap<unsigned, QString> all = MsgDlgButtonCaptions(SkrJazyk);
  for (auto it = all.constBegin(); it != all.constEnd(); ++it)
    if (Buttons & it.key()) request.buttonCaptions.insert(it.key(), it.value());
  // The seam's result is passed on unchanged; the Dlg helpers below compare it with mrYes or mrOk.
  return Platform().messageBoxes().show(request);
}

namespace {
// Slovak and Czech share the one local text, so a Czech box also gets "Správa" as its title.
QString title(const char16_t* local, const char16_t* english) {
  return MsgDlgLocalTitles() ? QString::fromUtf16(local) : QString::fromUtf16(english);
}
} // namespace

bool DlgOtazka(const QString& text) {
  // Any result other than mrYes gives false, so only an explicit Yes confirms.
  return MsgDlg(text, title(u"Otázka", u"Question"), TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
}

bool DlgSprava(const QString& text) {
  return MsgDlg(text, title(u"Správa", u"Message"), TMsgDlgType::mtInformation, mbOK) == mrOk;
}

bool DlgChyba(const QString& text) {
  return MsgDlg(text, title(u"Chyba", u"Error"), TMsgDlgType::mtError, mbOK) == mrOk;
}

bool DlgChybaOtazka(const QString& text) {
  return MsgDlg(text, title(u"Chyba", u"Error"), TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes;
}
