#pragma once

#include <QLabel>

namespace client_mirel {

class PXInteractiveLabel : public QLabel {
  Q_OBJECT

 public:
  explicit PXInteractiveLabel(QWidget* parent = nullptr) : QLabel(parent) {}

 signals:
  /// Pressed and released inside the label.
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace client_mirel
