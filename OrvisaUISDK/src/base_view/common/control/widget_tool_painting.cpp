/*
 * Installs shadow and opacity effects on widgets and paints backgrounds and label text. A widget
 * holds one graphics effect at a time, so setting a shadow displaces an opacity effect and the
 * other way round. The background helpers differ only in brush, rectangle and radii; a shared
 * routine fills the shape and then lets the widget's style draw over it.
 */
#include <QGraphicsEffect>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>

#include "base_view/common/control/widget_tool.h"

namespace client_mirel {
namespace {

template <typename Effect>
Effect* EffectOf(QWidget* widget) {
  // The cast gives null both for no effect and for one of another class. Installing the new effect
  // deletes the old one, so pointers to it must not be kept.
  auto* effect = qobject_cast<Effect*>(widget->graphicsEffect());
  if (!effect) {
    effect = new Effect(widget);
    widget->setGraphicsEffect(effect);
  }
  return effect;
}

void PaintBackground(QWidget* widget, const QBrush& brush, const QRect& rect, int rx, int ry) {
  QPainter painter(widget);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::transparent);
  painter.setBrush(brush);
  painter.drawRoundedRect(rect, rx, ry);

  // A plain QWidget subclass gets its style-sheet background only when its paint code asks the
  // style for this primitive.
  QStyleOption option;
  option.initFrom(widget);
  widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

}  // namespace

void QWidgetTool::setShadow(int x, int y, int blur, const QColor& color, QWidget* widget) {
  auto* shadow = EffectOf<QGraphicsDropShadowEffect>(widget);
  shadow->setOffset(x, y);
  shadow->setBlurRadius(blur);
  shadow->setColor(color);
}

void QWidgetTool::setShadow(const QGraphicsDropShadowEffect* model, QWidget* widget) {
  // Fractions are cut off: a blur radius of 7.5 is applied as 7.
  setShadow(static_cast<int>(model->xOffset()), static_cast<int>(model->yOffset()),
            static_cast<int>(model->blurRadius()), model->color(), widget);
}

void QWidgetTool::setOpacity(QWidget* widget, double opacity) {
  EffectOf<QGraphicsOpacityEffect>(widget)->setOpacity(opacity);
}

void QWidgetTool::drawRadius(QWidget* widget, int rx, int ry) {
  // One pixel less each way keeps the outline's right and bottom edges inside the widget.
  PaintBackground(widget, Qt::white, widget->rect().adjusted(0, 0, -1, -1), rx, ry);
}

void QWidgetTool::drawRadiusAndLineGradient(QWidget* widget, int rx, int ry, int gradient_width,
                                            const std::string& from_color, const std::string& to_color, int y,
                                            int height) {
  // The axis is fixed in widget coordinates, whatever `y` and `height` are. A `gradient_width` of
  // 200 runs it from (-1, -1) to (202, 42); beyond its ends the end colours continue.
  QLinearGradient gradient(-1, -1, gradient_width + 2, 42);
  gradient.setColorAt(0, QColor(QString::fromStdString(from_color)));
  gradient.setColorAt(1, QColor(QString::fromStdString(to_color)));
  PaintBackground(widget, gradient, {0, y, widget->width() - 1, height - 1}, rx, ry);
}

void QWidgetTool::drawRect(QWidget* widget, const QRect& rect, const QColor& color) {
  PaintBackground(widget, color, rect, 0, 0);
}

void QWidgetTool::paintText(QLabel* label, const QString& text) {
  constexpr QRect kTextArea(20, 20, 260, 2000);
  QPainter painter(label);
  painter.setRenderHint(QPainter::Antialiasing);
  // SourceIn scales what is drawn by the alpha already there, so nothing shows where the surface
  // is transparent.
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  QFont font = painter.font();
  font.setWeight(QFont::Normal);
  font.setPixelSize(10);
  painter.setFont(font);
  painter.drawRect(kTextArea);
  painter.drawText(kTextArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  // Painting must be over before the label may be resized.
  painter.end();
  label->adjustSize();
}

}  // namespace client_mirel
