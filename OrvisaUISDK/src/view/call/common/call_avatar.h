#pragma once

#include <string>

#include "base_view/common/control/px_avatar.h"

namespace client_mirel {

/// A party's picture or, when the file does not load, the last two characters of their name.
class CallAvatar : public QPXAvatar {
 public:
  CallAvatar() : QPXAvatar(true) {}

  /// Runs at every refresh of a call, so a file that has loaded is not read again.
  void showParty(const std::string& name, const std::string& image_path);
  /// Reads the file even if its path is the old one.
  void replacePicture(const std::string& image_path);

 private:
  QString loaded_path_;
};

}  // namespace client_mirel
