// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialogs/TeditDb.h"

#include "ui/dialogs/TSshGroup.h"

#include "catalog/TDb.h"
#include "foundation/Dialogs.h"
#include "ui/WidgetNames.h"
#include "ui/dialogs/TDropDownComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
// Makes a line edit under parent and names it through Named().
QLineEdit* Edit(QWidget* parent, const QString& name) { return Named(new QLineEdit(parent), name); }
} // namespace

TeditDb::TeditDb(QWidget* parent) : QDialog(parent) {
  Named(this, QStringLiteral("editDb"));
  setWindowTitle(QStringLiteral("Database"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setSizeGripEnabled(false);

  // ShowMainPage() and ShowDependencyPage() switch between the two pages by widget, not by index.
  pages_ = Named(new QStackedWidget(this), QStringLiteral("pgcConf"));
  tsConfMain_ = Named(new QWidget(pages_), QStringLiteral("tsConfMain"));
  tsConfDep_ = Named(new QWidget(pages_), QStringLiteral("tsConfDep"));
  pages_->addWidget(tsConfMain_);
  pages_->addWidget(tsConfDep_);

  auto* main = new QFormLayout(tsConfMain_);
  // The ID is shown disabled but selectable, so it can still be copied; it sits on a full-width
  // row without a label.
  ID_ = Named(new QLabel(tsConfMain_), QStringLiteral("ID"));
  ID_->setEnabled(false);
  ID_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  main->addRow(ID_);
  Name_ = Edit(tsConfMain_, QStringLiteral("Name"));
  main->addRow(QStringLiteral("Name:"), Name_);
  Host_ = Edit(tsConfMain_, QStringLiteral("Host"));
  main->addRow(QStringLiteral("Host:"), Host_);
  Port_ = Edit(tsConfMain_, QStringLiteral("Port"));
  main->addRow(QStringLiteral("Port:"), Port_);

  // User and password share one panel so that Assign() can hide both at once for OS
  // authentication. Zero margins keep the two rows aligned with the outer form.
  pnlUserPass_ = Named(new QWidget(tsConfMain_), QStringLiteral("pnlUserPass"));
  auto* userPass = new QFormLayout(pnlUserPass_);
  userPass->setContentsMargins(0, 0, 0, 0);
  User_ = Edit(pnlUserPass_, QStringLiteral("User"));
  userPass->addRow(QStringLiteral("User:"), User_);
  Password_ = Edit(pnlUserPass_, QStringLiteral("Password"));
  Password_->setEchoMode(QLineEdit::Password);
  userPass->addRow(QStringLiteral("Password:"), Password_);
  main->addRow(pnlUserPass_);

  // Editable with NoInsert: typed text stays as the edit text but is never added to the list,
  // which DatabaseDropDown() refills when the list opens.
  Database_ = Named(new TDropDownComboBox(tsConfMain_), QStringLiteral("Database"));
  Database_->setEditable(true);
  Database_->setInsertPolicy(QComboBox::NoInsert);
  main->addRow(QStringLiteral("Database:"), Database_);
  // Shown for reference only, yet Fields() still reads it back.
  DriverId_ = Edit(tsConfMain_, QStringLiteral("DriverId"));
  DriverId_->setEnabled(false);
  main->addRow(QStringLiteral("Driver:"), DriverId_);
  // Hidden by Assign() unless the record is PostgreSQL.
  pnlPostgres_ = Named(new QWidget(tsConfMain_), QStringLiteral("pnlPostgres"));
  auto* postgres = new QFormLayout(pnlPostgres_);
  postgres->setContentsMargins(0, 0, 0, 0);
  Schema_ = Named(new TDropDownComboBox(pnlPostgres_), QStringLiteral("Schema"));
  Schema_->setEditable(true);
  Schema_->setInsertPolicy(QComboBox::NoInsert);
  postgres->addRow(QStringLiteral("Schema:"), Schema_);
  SslMode_ = Named(new QComboBox(pnlPostgres_), QStringLiteral("SslMode"));
  SslMode_->addItems({QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"), QStringLiteral("require"),
                      QStringLiteral("verify-ca"), QStringLiteral("verify-full")});
  postgres->addRow(QStringLiteral("SSL mode:"), SslMode_);
  main->addRow(pnlPostgres_);
  ForeignKeys_ = Named(new QCheckBox(QStringLiteral("Enforce foreign keys"), tsConfMain_), QStringLiteral("ForeignKeys"));
  ForeignKeys_->setToolTip(QStringLiteral("The database refuses changes that break a foreign key"));
  main->addRow(ForeignKeys_);
  Ssh_ = new TSshGroup(tsConfMain_);
  main->addRow(Ssh_);
  // Not auto-default, so Enter reaches Save, the default button, rather than Test.
  btnTest_ = Named(new QPushButton(QStringLiteral("&Test"), tsConfMain_), QStringLiteral("btnTest"));
  btnTest_->setAutoDefault(false);
  main->addRow(btnTest_);

  auto* dep = new QFormLayout(tsConfDep_);
  SrchDep_ = Edit(tsConfDep_, QStringLiteral("SrchDep"));
  dep->addRow(QStringLiteral("Search in directory:"), SrchDep_);
  SrchMask_ = Edit(tsConfDep_, QStringLiteral("SrchMask"));
  dep->addRow(QStringLiteral("File mask:"), SrchMask_);

  btnSave_ = Named(new QPushButton(QStringLiteral("&Save"), this), QStringLiteral("btnSave"));
  btnSave_->setDefault(true);
  btnCancel_ = Named(new QPushButton(QStringLiteral("&Cancel"), this), QStringLiteral("btnCancel"));
  btnCancel_->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnSave_);
  buttons->addWidget(btnCancel_);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);
  // A fixed size follows the size hint, so the dialog shrinks and grows as Assign() hides or shows
  // the panels.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(btnTest_, &QPushButton::clicked, this, &TeditDb::btnTestClick);
  connect(btnSave_, &QPushButton::clicked, this, &TeditDb::btnSaveClick);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(Database_, &TDropDownComboBox::dropDown, this, &TeditDb::DatabaseDropDown);
  connect(Schema_, &TDropDownComboBox::dropDown, this, &TeditDb::SchemaDropDown);
  ShowMainPage();
}

void TeditDb::Assign(const TDb& db) {
  const TConnectionFields fields = FieldsOf(db);
  ID_->setText(fields.id);
  Name_->setText(fields.name);
  Host_->setText(fields.host);
  Port_->setText(fields.port);
  User_->setText(fields.user);
  Password_->setText(fields.password);
  // Clearing drops a list fetched for an earlier record; the stored name comes back as the edit
  // text.
  Database_->clear();
  Database_->setEditText(fields.database);
  DriverId_->setText(fields.driverId);
  SrchDep_->setText(fields.depDirectory);
  SrchMask_->setText(fields.depMask);
  pnlUserPass_->setVisible(!db.isMsSqlWithOsAuth());
  ForeignKeys_->setChecked(fields.foreignKeys);
  ForeignKeys_->setVisible(db.isSqLite());
  Schema_->clear();
  Schema_->setEditText(fields.schema);
  SslMode_->setCurrentText(fields.sslMode);
  pnlPostgres_->setVisible(db.isPostgres());
  // Server engines only: an SQLite file is opened where it lies.
  Ssh_->SetSettings(fields.ssh);
  Ssh_->setVisible(!db.isSqLite());
}

// Reads every control whether it is visible or not, so hidden fields, such as the password under
// OS authentication, still carry their values. The SSH part is default while its group is
// unchecked.
TConnectionFields TeditDb::Fields() const {
  TConnectionFields fields;
  fields.id = ID_->text();
  fields.name = Name_->text();
  fields.host = Host_->text();
  fields.port = Port_->text();
  fields.user = User_->text();
  fields.password = Password_->text();
  fields.database = Database_->currentText();
  fields.driverId = DriverId_->text();
  fields.depDirectory = SrchDep_->text();
  fields.depMask = SrchMask_->text();
  fields.foreignKeys = ForeignKeys_->isChecked();
  fields.schema = Schema_->currentText();
  fields.sslMode = SslMode_->currentText();
  fields.ssh = Ssh_->Settings();
  return fields;
}

// Goes through Fields(), so the record gets exactly the values that Test() connects with.
void TeditDb::AssignTo(TDb& db) const { AssignFieldsTo(Fields(), db); }

void TeditDb::ShowMainPage() { pages_->setCurrentWidget(tsConfMain_); }

void TeditDb::ShowDependencyPage() { pages_->setCurrentWidget(tsConfDep_); }

bool TeditDb::Test() { return TestConnectionFields(Fields()); }

// The fields are read before the list is rebuilt, and the typed name is set back after the new
// items are added. A name typed before the list opens therefore stays in the box.
void TeditDb::DatabaseDropDown() {
  const TConnectionFields fields = Fields();
  Database_->clear();
  Database_->addItems(DatabaseDropDownList(fields));
  Database_->setEditText(fields.database);
}

// Works like DatabaseDropDown(), using the schema list and the typed schema.
void TeditDb::SchemaDropDown() {
  const TConnectionFields fields = Fields();
  Schema_->clear();
  Schema_->addItems(SchemaDropDownList(fields));
  Schema_->setEditText(fields.schema);
}

// A failed test has already shown its box, so only success is reported here.
void TeditDb::btnTestClick() {
  if (Test()) DlgSprava(kConnectionSuccessful);
}

// Save tests first and closes only on success; after a failure the dialog stays open with the
// fields as typed.
void TeditDb::btnSaveClick() {
  if (Test()) accept();
}
