#pragma once

#include <gst/gst.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "taurel/video_frame.h"

namespace taurel {

class MappedPicture;

/// A frame for the application. Its copies share the pixels, and the packed ones are made once for all of
/// them, on the first call of `planes()`.
class SharedFrame final : public VideoFrame, public DecodedPlanes {
 public:
  /// Null when `picture` is not I420.
  static std::unique_ptr<SharedFrame> From(GstSample* picture, PixelFormat format);

  int width() const override;
  int height() const override;
  int format() const override { return format_; }
  std::vector<const std::uint8_t*> planes() const override;
  std::vector<int> strides() const override;

  std::array<const std::uint8_t*, 3> decoded_planes() const override;
  std::array<int, 3> decoded_strides() const override;

 private:
  struct Packed {
    std::once_flag made;
    std::unique_ptr<std::uint8_t[]> pixels;
  };

  const std::uint8_t* PackedPixels() const;

  PixelFormat format_ = kPixelFormatI420;
  std::shared_ptr<const MappedPicture> picture_;
  std::shared_ptr<Packed> packed_;
};

}  // namespace taurel
