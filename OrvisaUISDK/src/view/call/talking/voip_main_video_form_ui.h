#pragma once

#include <QWidget>

#include "base_view/variant.h"
#include "view/call/common/picture_stand_in.h"

class QLabel;

namespace client_mirel {

class CallAvatar;

/// Lies over the small picture: that party's name and, while their camera is off or until the picture shows
/// it, their avatar.
class VoipMainVideoFormUI : public QWidget {
 public:
  explicit VoipMainVideoFormUI(QWidget* parent);

  /// Takes "name", "avatar_image_path" and "camera_open".
  void updateInfo(const VariantPtr& party);
  /// Whether the small picture shows a picture.
  void setPictureShown(bool shown) { stand_in_.setPictureShown(shown); }

 private:
  CallAvatar* const avatar_;
  QLabel* const label_;
  PictureStandIn stand_in_;
};

}  // namespace client_mirel
