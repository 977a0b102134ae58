#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "taurel/export.h"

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

/// This engine's packed frames also lend the decoded I420 picture that they come from, and make their
/// packed pixels only when `planes()` is first called: a view that shows a frame smaller can scale these
/// planes and convert only the pixels that it shows. Reach it from a frame with `dynamic_cast`; frames of
/// other engines do not have it.
class TAUREL_API DecodedPlanes {
 public:
  virtual ~DecodedPlanes();

  /// Y, U and V; the chroma planes are ((width + 1) / 2) x ((height + 1) / 2). They live as long as the
  /// frame.
  virtual std::array<const std::uint8_t*, 3> decoded_planes() const = 0;
  virtual std::array<int, 3> decoded_strides() const = 0;
};

/// Runs on the track's own delivery thread. Frames that arrive while it runs are dropped.
using FrameCallback = std::function<void(std::unique_ptr<VideoFrame> frame, void* user)>;

}  // namespace taurel
