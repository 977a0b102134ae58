#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace client_mirel {

/// Remembers image paths by group and variant; starts with the placeholder of "#group_avatar".
class ImageLoader {
 public:
  ImageLoader();

  bool hasImage(const std::string& group, const std::string& variant) const;
  /// Adds a missing entry with an empty path. The pointer lasts until the entry changes.
  const char* getImage(const std::string& group, const std::string& variant);
  void setImage(const std::string& group, const std::string& variant, const std::string& path);
  /// Calls `on_loaded` at once when there is an entry. The last argument is never called.
  void loadImage(const std::string& group, const std::string& variant,
                 const std::function<void(const std::string&)>& on_loaded,
                 const std::function<void()>& unused);

 private:
  std::unordered_map<std::string, std::string> paths_;
};

}  // namespace client_mirel
