// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Analyze query": one statement group of the sampler, with its example text and every
// sampled process of the group ("All variants:").
#include <QDialog>
#include <memory>

class QPlainTextEdit;
class TStringGrid;
class TStringGridView;

class TAnalyzeQuery : public QDialog {
  Q_OBJECT
public:
  explicit TAnalyzeQuery(QWidget* parent = nullptr);
  ~TAnalyzeQuery() override;

  // Fills the example and the variants (the processes of `qaGrid` whose normalised statement
  // is `sql`) and shows the dialog modally.
  void Execute(const QString& example, const QString& sql, const TStringGrid& qaGrid);

  QPlainTextEdit* Example() const { return example_; }
  TStringGrid& Variants() { return *variants_; }

private:
  std::unique_ptr<TStringGrid> variants_;
  QPlainTextEdit* example_ = nullptr;
  TStringGridView* variantsView_ = nullptr;
};
