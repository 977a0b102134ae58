#pragma once

#include <QCheckBox>

class QVariantAnimation;

namespace client_mirel {

/// A check box drawn as a sliding switch that fills the widget.
class PXSlideCheckBox : public QCheckBox {
  Q_OBJECT

 public:
  explicit PXSlideCheckBox(QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void initAnimation();
  int knobLeft() const;

  QVariantAnimation* slide_ = nullptr;
};

}  // namespace client_mirel
