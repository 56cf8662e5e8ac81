// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Database": edits every field of a registered connection, tests the connection, lists the
// server's databases for the database field, and holds the two dependency-search settings
// on a page of their own. "&Save" closes it only after a successful test.
#include "catalog/connlist/ConnectionFields.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TDb;
class TDropDownComboBox;
class TSshGroup;

class TeditDb : public QDialog {
  Q_OBJECT
public:
  explicit TeditDb(QWidget* parent = nullptr);

  // Fills the controls from a record; user and password hide for OS authentication, and
  // "Enforce foreign keys" shows for SQLite only.
  void Assign(const TDb& db);
  // Writes the controls into a record.
  void AssignTo(TDb& db) const;
  TConnectionFields Fields() const;

  // The page with the connection's fields, or the dependency-search page.
  void ShowMainPage();
  void ShowDependencyPage();

  // Connects with the fields; false after the box that says why.
  bool Test();

public slots:
  // Fills the database list from the server (when the list opens).
  void DatabaseDropDown();
  // Fills the schema list from the database (PostgreSQL, when the list opens).
  void SchemaDropDown();

private:
  void btnTestClick();
  void btnSaveClick();

  QStackedWidget* pages_ = nullptr;
  QWidget* tsConfMain_ = nullptr;
  QWidget* tsConfDep_ = nullptr;
  QLabel* ID_ = nullptr;
  QLineEdit* Name_ = nullptr;
  QLineEdit* Host_ = nullptr;
  QLineEdit* Port_ = nullptr;
  QWidget* pnlUserPass_ = nullptr;
  QLineEdit* User_ = nullptr;
  QLineEdit* Password_ = nullptr;
  TDropDownComboBox* Database_ = nullptr;
  QLineEdit* DriverId_ = nullptr;
  QCheckBox* ForeignKeys_ = nullptr;  // SQLite only
  QWidget* pnlPostgres_ = nullptr;    // PostgreSQL only: schema and SSL mode
  TDropDownComboBox* Schema_ = nullptr;
  QComboBox* SslMode_ = nullptr;
  TSshGroup* Ssh_ = nullptr;          // server engines only
  QLineEdit* SrchDep_ = nullptr;
  QLineEdit* SrchMask_ = nullptr;
  QPushButton* btnTest_ = nullptr;
  QPushButton* btnSave_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};
