// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place where the program finds its seams to the outside world. The program
// installs the desktop implementations at start; tests install scripted ones. Any seam
// left empty gets its scripted stand-in, which never blocks and never leaves the process.
#include "platform/ClipboardSeam.h"
#include "platform/ClockSeam.h"
#include "platform/DesktopSeam.h"
#include "platform/DialogSeam.h"
#include "platform/FileDialogSeam.h"
#include "platform/HttpSeam.h"
#include "platform/MachineSeam.h"
#include "platform/MessageBoxSeam.h"
#include "platform/ProcessSeam.h"
#include "platform/SecretStoreSeam.h"

#include <memory>

class TPlatform {
public:
  IMessageBoxSeam& messageBoxes();
  IDialogSeam& dialogs();
  IFileDialogSeam& fileDialogs();
  IClipboardSeam& clipboard();
  IDesktopSeam& desktop();
  IClockSeam& clock();
  IProcessSeam& process();
  ISecretStoreSeam& secrets();
  IHttpSeam& http();
  IMachineSeam& machine();

  void setMessageBoxes(std::unique_ptr<IMessageBoxSeam> seam) { messageBoxes_ = std::move(seam); }
  void setDialogs(std::unique_ptr<IDialogSeam> seam) { dialogs_ = std::move(seam); }
  void setFileDialogs(std::unique_ptr<IFileDialogSeam> seam) { fileDialogs_ = std::move(seam); }
  void setClipboard(std::unique_ptr<IClipboardSeam> seam) { clipboard_ = std::move(seam); }
  void setDesktop(std::unique_ptr<IDesktopSeam> seam) { desktop_ = std::move(seam); }
  void setClock(std::unique_ptr<IClockSeam> seam) { clock_ = std::move(seam); }
  void setProcess(std::unique_ptr<IProcessSeam> seam) { process_ = std::move(seam); }
  void setSecrets(std::unique_ptr<ISecretStoreSeam> seam) { secrets_ = std::move(seam); }
  void setHttp(std::unique_ptr<IHttpSeam> seam) { http_ = std::move(seam); }
  void setMachine(std::unique_ptr<IMachineSeam> seam) { machine_ = std::move(seam); }

  // Removes every installed seam (the next use gets the scripted stand-ins).
  void reset();

private:
  std::unique_ptr<IMessageBoxSeam> messageBoxes_;
  std::unique_ptr<IDialogSeam> dialogs_;
  std::unique_ptr<IFileDialogSeam> fileDialogs_;
  std::unique_ptr<IClipboardSeam> clipboard_;
  std::unique_ptr<IDesktopSeam> desktop_;
  std::unique_ptr<IClockSeam> clock_;
  std::unique_ptr<IProcessSeam> process_;
  std::unique_ptr<ISecretStoreSeam> secrets_;
  std::unique_ptr<IHttpSeam> http_;
  std::unique_ptr<IMachineSeam> machine_;
};

// The run-wide seams.
TPlatform& Platform();

// Installs the implementations that need no window: real clock, processes, secret store,
// HTTP and machine facts. Message boxes and dialogs stay scripted (they answer "no").
void InstallSystemSeams();
