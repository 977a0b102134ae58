#include "base_view/common/control/px_slide_check_box.h"

#include <QPainter>
#include <QVariantAnimation>

namespace client_mirel {
namespace {

constexpr int kSlideMs = 300;

}  // namespace

PXSlideCheckBox::PXSlideCheckBox(QWidget* parent) : QCheckBox(parent) { initAnimation(); }

void PXSlideCheckBox::initAnimation() {
  if (!slide_) {
    slide_ = new QVariantAnimation(this);
    slide_->setDuration(kSlideMs);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &QCheckBox::toggled, this, [this](bool checked) {
      slide_->setDirection(checked ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
      slide_->start();
    });
  }
  slide_->setStartValue(3);
  slide_->setEndValue(width() - height() + 1);
}

int PXSlideCheckBox::knobLeft() const {
  if (slide_->state() == QAbstractAnimation::Running) return slide_->currentValue().toInt();
  // A box that was set with its signals blocked has not slid.
  return (isChecked() ? slide_->endValue() : slide_->startValue()).toInt();
}

void PXSlideCheckBox::resizeEvent(QResizeEvent* event) {
  QCheckBox::resizeEvent(event);
  initAnimation();
  // Only the indicator takes clicks, so it has to cover the whole switch.
  setStyleSheet(QString("QCheckBox::indicator{width: %1px; height: %2px}").arg(width()).arg(height()));
}

void PXSlideCheckBox::paintEvent(QPaintEvent* /*event*/) {
  const int radius = height() / 2;
  const int knob = height() - 5;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(isChecked() ? QColor(50, 150, 250) : QColor(204, 204, 204));
  painter.drawRoundedRect(rect(), radius, radius);
  painter.setBrush(Qt::white);
  painter.drawEllipse(knobLeft(), 2, knob, knob);
}

}  // namespace client_mirel
