#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "core/handles.h"
#include "devices/device.h"

namespace taurel {

/// The picture of a synthetic camera (a swaying portrait) or screen (a slide), on a ground of one colour.
/// A white bar along the bottom edge grows by a fortieth of the width with each frame, then starts again.
/// The plain motif is the colour alone, evenly and without the bar: a camera that shows nothing else.
class Pattern {
 public:
  enum class Motif { kPortrait, kSlide, kPlain };

  Pattern(Motif motif, std::uint32_t color, const VideoFormat& format);

  /// An I420 picture.
  SamplePtr Draw(std::int64_t frame_number) const;

 private:
  const Motif motif_;
  const VideoFormat format_;
  const int sway_;  // How far the picture moves to either side; the canvas is wider by twice as much.
  const int canvas_width_;
  Bytes canvas_[3];
};

}  // namespace taurel
