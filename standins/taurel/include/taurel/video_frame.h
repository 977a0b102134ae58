#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace taurel {

enum PixelFormat : int {
  kPixelFormatI420 = 1,
  kPixelFormatRGBA = 7,  ///< Four bytes a pixel in the order red, green, blue, alpha; no row padding.
};

/// One picture. The pixels are read-only and shared between views; they live as long as this object,
/// which may outlive its track and may be destroyed on any thread.
class VideoFrame {
 public:
  virtual ~VideoFrame() = default;

  virtual int width() const = 0;
  virtual int height() const = 0;
  /// A PixelFormat.
  virtual int format() const = 0;
  /// Y, U and V for I420; a single entry for RGBA.
  virtual std::vector<const std::uint8_t*> planes() const = 0;
  /// Always three row strides in bytes; the last two are 0 for RGBA.
  virtual std::vector<int> strides() const = 0;
};

/// Runs on the track's own delivery thread. Frames that arrive while it runs are dropped.
using FrameCallback = std::function<void(std::unique_ptr<VideoFrame> frame, void* user)>;

}  // namespace taurel
