#pragma once

#include <QPainterPath>
#include <QWidget>

#include "base_view/common/control/picture_file.h"

namespace client_mirel {

/// A picture stretched over the widget and clipped to an ellipse or, with `rounded`, to a rounded
/// rectangle.
class QPXImage : public QWidget {
  Q_OBJECT

 public:
  explicit QPXImage(bool rounded, QWidget* parent = nullptr);

  void setImage(const QString& path);

 protected:
  void paintEvent(QPaintEvent* event) override;

  bool hasImage() const { return picture_.isSet(); }
  QPainterPath outline() const;

 private:
  PictureFile picture_;
  const bool rounded_;
};

}  // namespace client_mirel
