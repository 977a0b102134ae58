#include "base_view/common/control/px_red_point_button.h"

#include <QPainter>
#include <utility>

#include "base_view/view_helper.h"

namespace client_mirel {
namespace {

constexpr int kToolTipDurationMs = 2000;
constexpr int kBadgeFontPx = 8;

}  // namespace

PXRedPointButton::PXRedPointButton(QWidget* parent) : QToolButton(parent) {
  setStyleSheet(
      "QToolButton{border:none;background:transparent;} "
      "QToolTip{border:none; background-color:#1F1F1F; color:#FFFFFF; font-size:14px;}");
  setToolTipDuration(kToolTipDurationMs);
}

void PXRedPointButton::setRedPoint(int count, const QRect& rect) {
  red_rect_ = rect;
  setRedCount(count);
}

void PXRedPointButton::setRedCount(int count) {
  red_count_ = count;
  update();
}

void PXRedPointButton::setBkImage(const QString& path, const QRect& rect) {
  background_.setPath(path);
  background_rect_ = rect;
  update();
}

void PXRedPointButton::setPressedBkImage(const QString& path) { pressed_background_.setPath(path); }

void PXRedPointButton::setImage(const QString& path, const QRect& rect) {
  icon_.setPath(path);
  icon_rect_ = rect;
  update();
}

void PXRedPointButton::setDrawText(const QString& text, const QRect& rect, int px, const QColor& color) {
  draw_text_ = text;
  text_rect_ = rect;
  text_px_ = px;
  text_color_ = color;
  update();
}

void PXRedPointButton::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
  (pressed_ && pressed_background_.isSet() ? pressed_background_ : background_)
      .draw(painter, background_rect_);
  icon_.draw(painter, icon_rect_);
  if (!draw_text_.isEmpty()) {
    painter.setFont(getTextFont(text_px_));
    painter.setPen(text_color_);
    painter.drawText(text_rect_, draw_text_, QTextOption());
  }
  if (red_count_ >= 0) paintBadge(painter);
}

void PXRedPointButton::paintBadge(QPainter& painter) const {
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::red);
  painter.drawEllipse(red_rect_);
  if (red_count_ == 0) return;
  painter.setFont(getTextFont(kBadgeFontPx));
  painter.setPen(Qt::white);
  painter.drawText(red_rect_, Qt::AlignCenter | Qt::TextDontClip, QString::number(red_count_));
}

void PXRedPointButton::mousePressEvent(QMouseEvent* event) {
  pressed_ = true;
  update();
  QToolButton::mousePressEvent(event);
}

void PXRedPointButton::mouseReleaseEvent(QMouseEvent* event) {
  // First, because whoever receives the click may delete the button.
  if (std::exchange(pressed_, false)) update();
  QToolButton::mouseReleaseEvent(event);
}

}  // namespace client_mirel
