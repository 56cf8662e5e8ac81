// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TSshGroup.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// Names a freshly made widget for lookup and for screen readers and hands the same pointer back,
// so a child is created, named and stored in one expression.
template <typename T> T* NamedChild(T* widget, const QString& name, const QString& spoken) {
  widget->setObjectName(name);
  widget->setAccessibleName(spoken);
  return widget;
}
} // namespace

TSshGroup::TSshGroup(QWidget* parent) : QGroupBox(QStringLiteral("SSH tunnel"), parent) {
  setObjectName(QStringLiteral("grpSsh"));
  setAccessibleName(QStringLiteral("SSH tunnel"));
  // Starts unchecked, so a connection has no tunnel until the box is ticked; while unchecked,
  // Settings() returns a default TSshSettings.
  setCheckable(true);
  setChecked(false);
  auto* form = new QFormLayout(this);
  host_ = NamedChild(new QLineEdit(this), QStringLiteral("SshHost"), QStringLiteral("SSH host"));
  form->addRow(QStringLiteral("SSH host:"), host_);
  // 22 is also the port that Settings() falls back to.
  port_ = NamedChild(new QLineEdit(QStringLiteral("22"), this), QStringLiteral("SshPort"), QStringLiteral("SSH port"));
  form->addRow(QStringLiteral("SSH port:"), port_);
  user_ = NamedChild(new QLineEdit(this), QStringLiteral("SshUser"), QStringLiteral("SSH user"));
  form->addRow(QStringLiteral("SSH user:"), user_);
  auth_ = NamedChild(new QComboBox(this), QStringLiteral("SshAuth"), QStringLiteral("Sign in with"));
  // Each item carries its TSshAuth as int data. Reads go through currentData() and SetSettings()
  // goes through findData(), so the order of the items does not matter.
  auth_->addItem(QStringLiteral("Private key file"), static_cast<int>(TSshAuth::KeyFile));
  auth_->addItem(QStringLiteral("SSH agent"), static_cast<int>(TSshAuth::Agent));
  auth_->addItem(QStringLiteral("Password"), static_cast<int>(TSshAuth::Password));
  form->addRow(QStringLiteral("Sign in with:"), auth_);
  keyFileLabel_ = new QLabel(QStringLiteral("Key file:"), this);
  keyFile_ = NamedChild(new QLineEdit(this), QStringLiteral("SshKeyFile"), QStringLiteral("Key file"));
  form->addRow(keyFileLabel_, keyFile_);
  secretLabel_ = new QLabel(QStringLiteral("Passphrase:"), this);
  secret_ = NamedChild(new QLineEdit(this), QStringLiteral("SshSecret"), QStringLiteral("Passphrase"));
  secret_->setEchoMode(QLineEdit::Password);
  form->addRow(secretLabel_, secret_);
  // activated fires on the user's choice, not on setCurrentIndex(), which is why SetSettings()
  // calls ShowFieldsOfAuth() itself.
  connect(auth_, &QComboBox::activated, this, [this] { ShowFieldsOfAuth(); });
  ShowFieldsOfAuth();
}

// The key file row shows only for KeyFile; the secret row shows for KeyFile and Password and hides
// for Agent. For Password the label becomes "Password:" and the spoken name "SSH password";
// otherwise they are "Passphrase:" and "SSH passphrase".
void TSshGroup::ShowFieldsOfAuth() {
  const auto auth = static_cast<TSshAuth>(auth_->currentData().toInt());
  keyFileLabel_->setVisible(auth == TSshAuth::KeyFile);
  keyFile_->setVisible(auth == TSshAuth::KeyFile);
  secretLabel_->setVisible(auth != TSshAuth::Agent);
  secret_->setVisible(auth != TSshAuth::Agent);
  const QString secretName = auth == TSshAuth::Password ? QStringLiteral("Password") : QStringLiteral("Passphrase");
  secretLabel_->setText(secretName + QLatin1Char(':'));
  secret_->setAccessibleName(QStringLiteral("SSH ") + secretName.toLower());
}

void TSshGroup::SetSettings(const TSshSettings& ssh) {
  setChecked(ssh.Used());
  host_->setText(ssh.host);
  port_->setText(QString::number(ssh.port));
  user_->setText(ssh.user);
  // If ssh.auth matches no item, findData() gives -1 and no item is selected.
  auth_->setCurrentIndex(auth_->findData(static_cast<int>(ssh.auth)));
  keyFile_->setText(ssh.keyFile);
  secret_->setText(ssh.secret);
  ShowFieldsOfAuth();
}

TSshSettings TSshGroup::Settings() const {
  TSshSettings ssh;
  if (!isChecked()) return ssh;
  ssh.host = host_->text().trimmed();
  bool ok = false;
  const int port = port_->text().trimmed().toInt(&ok);
  // Falls back to 22 unless the trimmed text is a whole number from 1 to 65535: " 2222 " gives
  // 2222, while "abc" or "70000" give 22.
  ssh.port = ok && port > 0 && port <= 65535 ? port : 22;
  ssh.user = user_->text().trimmed();
  ssh.auth = static_cast<TSshAuth>(auth_->currentData().toInt());
  // The key file is kept only for KeyFile, and the secret, untrimmed, only for KeyFile and
  // Password; with Agent both keep their defaults.
  if (ssh.auth == TSshAuth::KeyFile) ssh.keyFile = keyFile_->text().trimmed();
  if (ssh.auth != TSshAuth::Agent) ssh.secret = secret_->text();
  return ssh;
}
