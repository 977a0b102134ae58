#pragma once

#include <QLabel>

namespace client_mirel {

/// Shows a nine-patch image stretched to its size, and never its own text or pixmap.
class PXNinePatchLabel : public QLabel {
  Q_OBJECT

 public:
  explicit PXNinePatchLabel(QWidget* parent = nullptr) : QLabel(parent) {}

  /// Takes effect at the next resize.
  void updateNinePatch(const QString& path, int horizontal_edge, int vertical_edge);

 signals:
  void signalItemClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QString path_;
  int horizontal_edge_ = 0;
  int vertical_edge_ = 0;
  QPixmap scaled_;
};

}  // namespace client_mirel
