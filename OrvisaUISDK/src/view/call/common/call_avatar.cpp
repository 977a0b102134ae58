#include "view/call/common/call_avatar.h"

#include <QPixmap>
#include <QVector>
#include <algorithm>

namespace client_mirel {

QString CallAvatar::Wording(const std::string& name) {
  const QVector<uint> code_points = QString::fromStdString(name).toUcs4();
  const int count = std::min(2, code_points.size());
  return QString::fromUcs4(code_points.constEnd() - count, count);
}

void CallAvatar::showParty(const std::string& name, const std::string& image_path) {
  const QString path = QString::fromStdString(image_path);
  if (!path.isEmpty() && path == loaded_path_) return;
  loaded_path_ = QPixmap(path).isNull() ? QString() : path;
  setImageWording(loaded_path_.isEmpty() ? Wording(name) : QString());
  setImage(loaded_path_);
}

void CallAvatar::replacePicture(const std::string& image_path) {
  loaded_path_.clear();
  setImageWording({});
  setImage(QString::fromStdString(image_path));
}

}  // namespace client_mirel
