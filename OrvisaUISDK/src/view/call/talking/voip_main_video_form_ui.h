#pragma once

#include <QWidget>

#include "base_view/variant.h"

class QLabel;

namespace client_mirel {

class CallAvatar;

/// Lies over the small picture: that party's name and, while their camera is off, their avatar.
class VoipMainVideoFormUI : public QWidget {
 public:
  explicit VoipMainVideoFormUI(QWidget* parent);

  /// Takes "name", "avatar_image_path" and "camera_open".
  void updateInfo(const VariantPtr& party);

 private:
  CallAvatar* const avatar_;
  QLabel* const label_;
};

}  // namespace client_mirel
