#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "core/handles.h"
#include "devices/device.h"

namespace taurel {

/// The picture of a synthetic camera (a swaying portrait) or screen (a slide), on a ground of one colour.
/// A white bar along the bottom edge grows by a fortieth of the width with each frame, then starts again.
class Pattern {
 public:
  enum class Motif { kPortrait, kSlide };

  Pattern(Motif motif, std::uint32_t color, const VideoFormat& format);

  /// An I420 picture.
  SamplePtr Draw(std::int64_t frame_number) const;

 private:
  const VideoFormat format_;
  const int sway_;  // How far the picture moves to either side; the canvas is wider by twice as much.
  const int canvas_width_;
  Bytes canvas_[3];
};

}  // namespace taurel
