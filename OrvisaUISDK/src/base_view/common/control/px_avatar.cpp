#include "base_view/common/control/px_avatar.h"

#include <QPainter>
#include <utility>

#include "base_view/view_helper.h"

namespace client_mirel {

QPXAvatar::QPXAvatar(bool rounded, QWidget* parent) : QPXImage(rounded, parent) {}

void QPXAvatar::setImageWording(const QString& wording) {
  wording_ = wording;
  update();
}

void QPXAvatar::paintEvent(QPaintEvent* event) {
  if (hasImage() || wording_.isEmpty()) {
    QPXImage::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(outline(), QColor(0x32, 0x96, 0xFA));
  painter.setFont(getTextFont(word_font_px_));
  painter.setPen(Qt::white);
  painter.drawText(rect(), Qt::AlignCenter, wording_);
}

void QPXAvatar::mousePressEvent(QMouseEvent* /*event*/) { pressed_ = true; }

void QPXAvatar::mouseReleaseEvent(QMouseEvent* /*event*/) {
  if (std::exchange(pressed_, false)) emit clicked();
}

}  // namespace client_mirel
