#pragma once

#include <QWidget>

namespace client_mirel {

/// What stands in a video picture's place for its party, their portrait or header: shown while their camera
/// is off and, while it is on, until the picture shows it. Hidden until the party has been described.
class PictureStandIn {
 public:
  /// `stand_in` belongs to its parent.
  explicit PictureStandIn(QWidget* stand_in) : stand_in_(stand_in) { stand_in_->hide(); }

  void describe(bool camera_open) {
    described_ = true;
    camera_open_ = camera_open;
    update();
  }
  void setPictureShown(bool shown) {
    picture_shown_ = shown;
    update();
  }

 private:
  void update() { stand_in_->setVisible(described_ && !(camera_open_ && picture_shown_)); }

  QWidget* const stand_in_;
  bool described_ = false;
  bool camera_open_ = false;
  bool picture_shown_ = false;
};

}  // namespace client_mirel
