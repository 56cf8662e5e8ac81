// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Diagram" sub-page of the foreign keys: the picture of the selected table's keys
// (`FkDiagram2`) with its tool bar (refresh, dependency tree, copy) at the top right. A
// press on a drawn table asks the window to go there.
#include "catalog/diagram/FkDiagramGeometry.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QToolButton;

// The picture control: draws the image it is given and reports the mouse.
class TFkDiagramImage : public QWidget {
  Q_OBJECT
public:
  explicit TFkDiagramImage(QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }

signals:
  void mouseMoved(QPoint at);
  void mousePressed(QPoint at);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  QImage image_;
};

class TFkDiagramPage : public QWidget {
  Q_OBJECT
public:
  explicit TFkDiagramPage(QWidget* parent = nullptr);

  // Draws the table at the picture's size; while the page is hidden (it has no real size
  // then) the drawing waits for the next showing.
  void PaintFkDiagram2(const TFkDiagramInput& input);
  // The areas of the last drawing (`tabPaintArea`), incoming tables first.
  const std::vector<TArea>& PaintAreas() const { return geometry_.areas; }
  const QImage& Image() const;
  // The dependency tree button shows once its command is set.
  void SetDependencyTree(const std::function<void()>& run);

signals:
  // A drawn table was pressed.
  void tableClicked(const QString& table);

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void Draw();
  void PlaceToolBar();
  void OnMouseMoved(QPoint at);
  void OnMousePressed(QPoint at);

  TFkDiagramImage* FkDiagram2_;
  QWidget* bar_ = nullptr;
  QToolButton* ToolButton17_;
  QToolButton* ToolButton15_;
  QToolButton* ToolButton18_;
  TFkDiagramInput input_;
  TFkDiagramGeometry geometry_;
  bool pending_ = false;
  std::function<void()> dependencyTree_;
};
