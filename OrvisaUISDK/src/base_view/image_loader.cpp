/*
 * Maps image names to paths in a single table and reads no pixels. Loading is synchronous: the
 * callback runs before the call returns.
 */
#include "base_view/image_loader.h"

namespace client_mirel {

ImageLoader::ImageLoader() {
  for (const char* variant : {"origin", "thumb"}) {
    setImage("#group_avatar", variant, "images/logo.png");
  }
}

bool ImageLoader::hasImage(const std::string& group, const std::string& variant) const {
  // Both parts form one key: "#group_avatar" and "thumb" are stored as "#group_avatarthumb".
  return paths_.count(group + variant) != 0;
}

const char* ImageLoader::getImage(const std::string& group, const std::string& variant) {
  // Adding other entries does not move this string, even when the map rehashes.
  return paths_[group + variant].c_str();
}

void ImageLoader::setImage(const std::string& group, const std::string& variant, const std::string& path) {
  paths_[group + variant] = path;
}

void ImageLoader::loadImage(const std::string& group, const std::string& variant,
                            const std::function<void(const std::string&)>& on_loaded,
                            const std::function<void()>& /*unused*/) {
  // The callback gets a copy, so it may replace the entry while it runs.
  if (hasImage(group, variant)) on_loaded(std::string(paths_[group + variant]));
}

}  // namespace client_mirel
