#pragma once

#include <gst/gst.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "taurel/video_frame.h"

namespace taurel {

/// A frame for the application. Its copies share the pixels.
class SharedFrame final : public VideoFrame {
 public:
  /// Null when `picture` is not I420.
  static std::unique_ptr<SharedFrame> From(GstSample* picture, PixelFormat format);

  int width() const override { return width_; }
  int height() const override { return height_; }
  int format() const override { return format_; }
  std::vector<const std::uint8_t*> planes() const override { return planes_; }
  std::vector<int> strides() const override { return strides_; }

 private:
  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = kPixelFormatI420;
  std::vector<const std::uint8_t*> planes_;
  std::vector<int> strides_;
  std::shared_ptr<const void> pixels_;
};

}  // namespace taurel
