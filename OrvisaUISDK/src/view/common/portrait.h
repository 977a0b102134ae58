#pragma once

#include "base_view/common/control/px_avatar.h"

namespace client_mirel {

/// A round picture of a person: their image, else the initial of their name, else a silhouette.
class Portrait : public QPXAvatar {
 public:
  explicit Portrait(QWidget* parent = nullptr);

  void setPerson(const QString& name, const QString& image_path);
  void setDiameter(int diameter);
};

}  // namespace client_mirel
