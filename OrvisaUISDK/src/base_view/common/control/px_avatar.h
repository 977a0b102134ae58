#pragma once

#include "base_view/common/control/px_image.h"

namespace client_mirel {

/// A portrait that shows a short wording on blue while it has no image path.
class QPXAvatar : public QPXImage {
  Q_OBJECT

 public:
  explicit QPXAvatar(bool rounded, QWidget* parent = nullptr);

  void setImageWording(const QString& wording);
  void setWordFont(int px) { word_font_px_ = px; }
  void setImageMediaId(const QString& id) { media_id_ = id; }

 signals:
  /// Also when the button is released outside the widget.
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString media_id_;
  QString wording_;
  int word_font_px_ = 12;
  bool pressed_ = false;
};

}  // namespace client_mirel
