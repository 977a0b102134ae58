/*
 * Cuts a strip into equal frames and steps through them with two timers, one for each direction,
 * that share index_. SetAnimation() must come first, as it makes both timers; until then starting
 * and stopping do nothing. Each tick swaps the current pixmap and requests a repaint, and
 * paintEvent() stretches it over the widget.
 */
#include "base_view/common/control/sequence_img_control.h"

#include <QPainter>
#include <QTimer>

namespace client_mirel {

QTimer* SequenceImgControl::NewTimer(int interval_ms, void (SequenceImgControl::*tick)()) {
  auto* timer = new QTimer(this);
  timer->setInterval(interval_ms);
  connect(timer, &QTimer::timeout, this, tick);
  return timer;
}

void SequenceImgControl::SetAnimation(const QPixmap& strip, short count, int interval_ms) {
  if (count < 1) return;
  // Having no frames also means having no timers, so they are made just once. Stop() relies on
  // this when it uses them without a null check.
  if (frames_.isEmpty()) {
    clockwise_timer_ = NewTimer(interval_ms, &SequenceImgControl::SlotUpdateClockwise);
    counterclockwise_timer_ = NewTimer(interval_ms, &SequenceImgControl::SlotUpdateCounterclockwise);
  }
  frames_.clear();
  // Whole pixels: a strip 100 wide with 3 frames gives frames of 33, and the last column is
  // dropped.
  const int frame_width = strip.width() / count;
  for (int i = 0; i < count; ++i) frames_.append(strip.copy(frame_width * i, 0, frame_width, strip.height()));
  index_ = 0;
  setFixedSize(frames_.first().size());
  ShowFrame(0);
}

void SequenceImgControl::StartClockwise() {
  if (clockwise_timer_) clockwise_timer_->start();
}

void SequenceImgControl::StartCounterclockwise() {
  if (counterclockwise_timer_) counterclockwise_timer_->start();
}

void SequenceImgControl::Stop() {
  if (frames_.isEmpty()) return;
  clockwise_timer_->stop();
  counterclockwise_timer_->stop();
  index_ = 0;
  ShowFrame(0);
}

void SequenceImgControl::ClockwiseFinished() {
  if (clockwise_timer_) clockwise_timer_->stop();
  index_ = 0;
  emit SignalClockwiseFinished();
}

void SequenceImgControl::CounterclockwiseFinished() {
  if (counterclockwise_timer_) counterclockwise_timer_->stop();
  index_ = frames_.size();
  emit SignalCounterclockwiseFinished();
}

void SequenceImgControl::SlotUpdateClockwise() {
  if (index_ >= frames_.size()) {
    ClockwiseFinished();
    return;
  }
  ShowFrame(index_);
  // Wraps from the last frame to the first, so forward play alone never reaches the end check
  // above.
  index_ = (index_ + 1) % frames_.size();
}

void SequenceImgControl::SlotUpdateCounterclockwise() {
  // This tick only wraps and leaves the picture as it is. With 4 frames, index 0 becomes 4, and
  // the next ticks show 3, 2, 1 and 0, so the first frame stays for two intervals.
  if (index_ == 0) {
    index_ = frames_.size();
  } else {
    ShowFrame(--index_);
  }
}

void SequenceImgControl::ShowFrame(int index) {
  current_frame_ = frames_.at(index);
  update();
}

void SequenceImgControl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(rect(), current_frame_);
}

}  // namespace client_mirel
