// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search dialog ("Search"): where to look (tables and views, functions and procedures,
// files) and one page of boxes per choice. On the tables page the value box shows only while
// an operator is chosen.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TSearch : public QDialog {
  Q_OBJECT
public:
  enum TLookIn { Tables = 0, Functions = 1, Files = 2 };

  explicit TSearch(QWidget* parent = nullptr);

  // Every activation: the four boxes emptied, `choice` selected and its page shown.
  void Activate(TLookIn choice);
  TLookIn Choice() const;
  // The page of the current choice and the box that takes the focus on it.
  void ShowChoicePage();
  QLineEdit* ValueBoxOfChoice() const;

  QComboBox* lookIn = nullptr;
  QStackedWidget* pages = nullptr;
  QLineEdit* edtColumn = nullptr;
  QComboBox* isLike = nullptr;  // "", "=", "like", ">", ">=", "<", "<="
  QLineEdit* edtValue = nullptr;
  QLineEdit* searchValue = nullptr;
  QCheckBox* cbSearchWholeWords = nullptr;
  QLineEdit* searchInFiles = nullptr;
  QPushButton* btnConfiguration = nullptr;  // the dependency-file configuration
  QPushButton* btnSearch = nullptr;

signals:
  void configureRequested();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void isLikeActivated();
};
