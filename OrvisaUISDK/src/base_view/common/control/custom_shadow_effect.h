#pragma once

#include <QGraphicsEffect>

namespace client_mirel {

/// A blurred shadow that spreads evenly on all sides of its widget.
class CustomShadowEffect : public QGraphicsEffect {
  Q_OBJECT

 public:
  explicit CustomShadowEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

  void setDistance(double px);
  void setBlurRadius(double px);
  void setColor(const QColor& color) { color_ = color; }

  QRectF boundingRectFor(const QRectF& rect) const override;

 protected:
  void draw(QPainter* painter) override;

 private:
  QImage shadowOf(const QPixmap& source) const;

  double distance_ = 0;
  double blur_radius_ = 0;
  QColor color_;
};

}  // namespace client_mirel
