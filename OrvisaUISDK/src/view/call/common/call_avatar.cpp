/*
 * Shows a party's picture or wording from their name, and remembers the loaded path to skip
 * repeats.
 */
#include "view/call/common/call_avatar.h"

#include <QPixmap>

#include "view/common/avatar_wording.h"

namespace client_mirel {

void CallAvatar::showParty(const std::string& name, const std::string& image_path) {
  const QString path = QString::fromStdString(image_path);
  if (!path.isEmpty() && path == loaded_path_) return;
  // A file that fails leaves the path empty, so the next refresh tries it again.
  loaded_path_ = QPixmap(path).isNull() ? QString() : path;
  setImageWording(loaded_path_.isEmpty() ? AvatarWording(QString::fromStdString(name)) : QString());
  setImage(loaded_path_);
}

void CallAvatar::replacePicture(const std::string& image_path) {
  loaded_path_.clear();
  setImageWording({});
  setImage(QString::fromStdString(image_path));
}

}  // namespace client_mirel
