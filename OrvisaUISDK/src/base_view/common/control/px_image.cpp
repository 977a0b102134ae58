#include "base_view/common/control/px_image.h"

#include <QPainter>

namespace client_mirel {

QPXImage::QPXImage(bool rounded, QWidget* parent) : QWidget(parent), rounded_(rounded) {}

void QPXImage::setImage(const QString& path) {
  picture_.setPath(path);
  update();
}

QPainterPath QPXImage::outline() const {
  QPainterPath path;
  if (rounded_) {
    const int radius = width() / 6;
    path.addRoundedRect(rect(), radius, radius);
  } else {
    path.addEllipse(rect());
  }
  return path;
}

void QPXImage::paintEvent(QPaintEvent* /*event*/) {
  if (!hasImage() || rect().isEmpty()) return;
  // Erasing the corners leaves a smooth edge, where a clip path would leave steps.
  QImage canvas(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
  canvas.setDevicePixelRatio(devicePixelRatioF());
  canvas.fill(Qt::transparent);
  QPainterPath corners = outline();
  corners.addRect(rect().adjusted(-1, -1, 1, 1));

  QPainter cutter(&canvas);
  picture_.draw(cutter, rect());
  cutter.setRenderHint(QPainter::Antialiasing);
  cutter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
  cutter.fillPath(corners, Qt::black);
  cutter.end();
  QPainter(this).drawImage(0, 0, canvas);
}

}  // namespace client_mirel
