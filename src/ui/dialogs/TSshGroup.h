// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connection editor's "SSH tunnel" group: on when checked, with the SSH host, its port,
// the user and the way of signing in (a key file with its passphrase, the SSH agent, or a
// password). The secret's field follows the way chosen.
#include "foundation/ssh/SshSettings.h"

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;

class TSshGroup : public QGroupBox {
  Q_OBJECT
public:
  explicit TSshGroup(QWidget* parent = nullptr);

  void SetSettings(const TSshSettings& ssh);
  // No tunnel (an empty host) while unchecked.
  TSshSettings Settings() const;

private:
  void ShowFieldsOfAuth();

  QLineEdit* host_ = nullptr;
  QLineEdit* port_ = nullptr;
  QLineEdit* user_ = nullptr;
  QComboBox* auth_ = nullptr;
  QLabel* keyFileLabel_ = nullptr;
  QLineEdit* keyFile_ = nullptr;
  QLabel* secretLabel_ = nullptr;
  QLineEdit* secret_ = nullptr;
};
