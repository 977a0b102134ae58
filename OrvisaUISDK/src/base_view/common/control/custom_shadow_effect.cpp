/*
 * Draws a widget's shadow by enlarging its picture, blurring the alpha and filling the result with
 * one colour, then paints the widget over it. The distance and blur setters change how far the
 * effect reaches beyond the widget, so they make Qt ask boundingRectFor() again.
 */
#include "base_view/common/control/custom_shadow_effect.h"

#include <QPainter>

// Qt Widgets exports this, but declares it only in a private header.
QT_BEGIN_NAMESPACE
extern Q_WIDGETS_EXPORT void qt_blurImage(QPainter* painter, QImage& image, qreal radius, bool quality,
                                          bool alpha_only, int transposed = 0);
QT_END_NAMESPACE

namespace client_mirel {
namespace {

QImage TransparentImage(const QSize& size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage starts with uninitialised pixels.
  image.fill(Qt::transparent);
  return image;
}

}  // namespace

void CustomShadowEffect::setDistance(double px) {
  distance_ = px;
  updateBoundingRect();
}

void CustomShadowEffect::setBlurRadius(double px) {
  blur_radius_ = px;
  updateBoundingRect();
}

// With distance 8 and blur 20 the area grows by 28 on each side. The union keeps a negative reach
// from shrinking it.
QRectF CustomShadowEffect::boundingRectFor(const QRectF& rect) const {
  const double reach = distance_ + blur_radius_;
  return rect.united(rect.adjusted(-reach, -reach, reach, reach));
}

QImage CustomShadowEffect::shadowOf(const QPixmap& source) const {
  const int spread = static_cast<int>(distance_);
  const QSize size = source.size() + QSize(2 * spread, 2 * spread);

  QImage silhouette = TransparentImage(size);
  QPainter painter(&silhouette);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  // The source is stretched about its own centre: 100 pixels with a spread of 8 cover -8 to 108,
  // so both centres lie at 50.
  painter.drawPixmap(QRect(QPoint(-spread, -spread), size), source);
  painter.end();

  QImage shadow = TransparentImage(size);
  painter.begin(&shadow);
  qt_blurImage(&painter, silhouette, blur_radius_, /*quality=*/false, /*alpha_only=*/true);
  // SourceIn multiplies the colour by the blurred alpha, so the fill takes the shape of the
  // silhouette.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(shadow.rect(), color_);
  painter.end();
  shadow.setDevicePixelRatio(source.devicePixelRatio());
  return shadow;
}

void CustomShadowEffect::draw(QPainter* painter) {
  if (distance_ + blur_radius_ <= 0) {
    drawSource(painter);
    return;
  }
  QPoint offset;
  const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, PadToEffectiveBoundingRect);
  if (source.isNull()) return;

  const QTransform transform = painter->worldTransform();
  // The pixmap and its offset are in device coordinates, so the painter's transform must not be
  // applied to them again.
  painter->setWorldTransform(QTransform());
  painter->drawImage(offset, shadowOf(source));
  painter->drawPixmap(offset, source);
  painter->setWorldTransform(transform);
}

}  // namespace client_mirel
