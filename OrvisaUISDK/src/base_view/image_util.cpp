/*
 * Asks stb_image for a picture's dimensions and returns an invalid, zero-sized result when that
 * fails.
 */
#include "base_view/image_util.h"

#include <stb/stb_image.h>

namespace biz {

ImageInfo getImageInfo(const std::string& path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!stbi_info(path.c_str(), &width, &height, &channels)) return {};
  return {true, width, height};
}

}  // namespace biz
