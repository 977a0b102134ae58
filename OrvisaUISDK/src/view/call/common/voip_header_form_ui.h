#pragma once

#include <QWidget>
#include <string>

#include "base_view/variant.h"

class QLabel;

namespace client_mirel {

class CallAvatar;

/// A party's avatar beside their name and information line.
class VoipHeaderFormUI : public QWidget {
 public:
  enum Size { kLarge, kCompact };

  explicit VoipHeaderFormUI(Size size);

  void setHeadSize(int width, int height);
  /// The line clips a longer text.
  void setInfoWidth(int width);
  void setUserNameStyle(const QString& object_name);
  void setUserInfoStyle(const QString& object_name);
  void setUserName(const std::string& name);
  void setUserInfo(const std::string& info);
  /// Ends `text` in an ellipsis where it is wider than `max_width`.
  static void setRightLengthString(const std::string& text, QLabel* label, int max_width);

  /// Takes "peer_name", "avatar_image_path", "peer_info" and "peer_id".
  void updateInfo(const VariantPtr& record);
  /// Takes "user_id" and "head_image", and ignores anyone but the party shown.
  void setAvatarImagePath(const VariantPtr& update);

 private:
  CallAvatar* const avatar_;
  QLabel* const name_;
  QLabel* const info_;
  std::string peer_id_;
};

}  // namespace client_mirel
