#pragma once

#include <QToolButton>

#include "base_view/common/control/picture_file.h"

namespace client_mirel {

/// A tool button painted from layers, bottom to top: background, icon, text, red badge. Rectangles
/// are in the button's coordinates.
class PXRedPointButton : public QToolButton {
  Q_OBJECT

 public:
  explicit PXRedPointButton(QWidget* parent = nullptr);

  /// Below 0 there is no badge; 0 is a plain dot.
  void setRedPoint(int count, const QRect& rect);
  void setRedCount(int count);
  void setBkImage(const QString& path, const QRect& rect);
  void setPressedBkImage(const QString& path);
  void setImage(const QString& path, const QRect& rect);
  /// The text starts at the rectangle's top left corner.
  void setDrawText(const QString& text, const QRect& rect, int px, const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void paintBadge(QPainter& painter) const;

  int red_count_ = -1;
  QRect red_rect_;
  PictureFile background_;
  QRect background_rect_;
  PictureFile pressed_background_;
  PictureFile icon_;
  QRect icon_rect_;
  QString draw_text_;
  QRect text_rect_;
  QColor text_color_;
  int text_px_ = 12;
  bool pressed_ = false;
};

}  // namespace client_mirel
