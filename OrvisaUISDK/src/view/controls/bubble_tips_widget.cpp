/*
 * Paints a rounded body and a triangular arrow on a translucent widget, with the text and close
 * button laid out inside the body. The colour and arrow setters only store values: the paint reads
 * the ground colour and the arrow, while the text colour goes into the label's style sheet.
 */
#include "view/controls/bubble_tips_widget.h"

#include <QPainter>

#include "view/common/form_parts.h"

namespace {

using namespace client_mirel;

/// The room for the arrow, between the widget's edge and the body.
constexpr int kInset = 12;
constexpr int kPadding = 12;
constexpr int kArrowLength = 7;
constexpr int kCornerRadius = 4;

}  // namespace

BubbleTipsWidget::BubbleTipsWidget(QWidget* parent) : QWidget(parent), label_(NewLabel("label")) {
  setObjectName("BubbleTipsWidget");
  resize(206, 64);
  setWindowFlags(Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
  // Padding and inset make 24 px on each side, which leaves 158 x 16 of the 206 x 64 for the
  // contents: just the height of the close button.
  setLeftTopMargin(kPadding, kPadding);

  QPushButton* close_button = NewStyledButton("button_close", {}, {16, 16});
  auto* row = NewRow(this, {}, 8);
  row->addWidget(label_, 1);
  row->addWidget(close_button);
  connect(close_button, &QPushButton::clicked, this, &BubbleTipsWidget::slotClickClose);
  // An explicit hide keeps the bubble from appearing along with its parent.
  hide();
}

void BubbleTipsWidget::setBackColor(int red, int green, int blue, int alpha) {
  back_color_ = QColor(red, green, blue, alpha);
}

void BubbleTipsWidget::setContentColor(int red, int green, int blue, int alpha) {
  content_color_ = QColor(red, green, blue, alpha);
}

void BubbleTipsWidget::setDirect(DIRECT direction, double position) {
  direction_ = direction;
  arrow_position_ = position;
}

void BubbleTipsWidget::setContent(const QString& text) {
  label_->setStyleSheet(QString("font:14px;color:rgba(%1, %2, %3, %4)")
                            .arg(content_color_.red())
                            .arg(content_color_.green())
                            .arg(content_color_.blue())
                            .arg(content_color_.alpha()));
  label_->setText(text);
}

void BubbleTipsWidget::setLeftTopMargin(int left, int top) {
  // The right margin repeats the left one and the bottom repeats the top. Adding the inset keeps
  // the contents on the painted body.
  setContentsMargins(left + kInset, top + kInset, left + kInset, top + kInset);
}

QPolygonF BubbleTipsWidget::arrow() const {
  const auto triangle = [](const QPointF& foot, const QPointF& outwards) {
    // `outwards` is a unit vector, and transposing the tip turns it along the edge. For a bottom
    // arrow at 0.75 of a 206 x 64 widget the foot is (154.5, 52), and the corners are (147.5, 52),
    // (154.5, 59) and (161.5, 52).
    const QPointF tip = outwards * kArrowLength;
    return QPolygonF({foot - tip.transposed(), foot + tip, foot + tip.transposed()});
  };
  const double x = width() * arrow_position_;
  const double y = height() * arrow_position_;
  switch (direction_) {
    case DIRECT_LEFT:
      return triangle(QPointF(kInset, y), {-1, 0});
    case DIRECT_TOP:
      return triangle(QPointF(x, kInset), {0, -1});
    case DIRECT_RIGHT:
      return triangle(QPointF(width() - kInset, y), {1, 0});
    case DIRECT_BOTTOM:
      return triangle(QPointF(x, height() - kInset), {0, 1});
  }
  // Reached while the direction is still zero, which matches no case; an empty polygon paints
  // nothing.
  return {};
}

void BubbleTipsWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(back_color_);
  painter.drawRoundedRect(rect().adjusted(kInset, kInset, -kInset, -kInset), kCornerRadius, kCornerRadius);
  painter.drawPolygon(arrow());
}
