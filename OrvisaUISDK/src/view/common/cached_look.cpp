/*
 * Draws a widget from a stored pixmap, which is taken anew after forget() or when the painter's
 * device has another pixel ratio.
 */
#include "view/common/cached_look.h"

#include <QPainter>
#include <QWidget>

namespace client_mirel {

CachedLook::CachedLook(QWidget* widget) { widget->setGraphicsEffect(this); }

void CachedLook::forget() {
  look_ = {};
  update();
}

void CachedLook::draw(QPainter* painter) {
  if (look_.isNull() || look_.devicePixelRatioF() != painter->device()->devicePixelRatioF()) {
    // Also sets corner_, which belongs to this pixmap.
    look_ = sourcePixmap(Qt::LogicalCoordinates, &corner_, NoPad);
  }
  painter->drawPixmap(corner_, look_);
}

}  // namespace client_mirel
