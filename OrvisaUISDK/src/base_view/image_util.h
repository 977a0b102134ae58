#pragma once

#include <cstdint>
#include <string>

namespace biz {

struct ImageInfo {
  bool valid = false;
  int32_t width = 0;
  int32_t height = 0;
};

/// Reads the pixel size from the file's header, without decoding the picture.
ImageInfo getImageInfo(const std::string& path);

}  // namespace biz
