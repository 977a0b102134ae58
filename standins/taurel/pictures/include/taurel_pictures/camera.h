#pragma once

#include <gst/gst.h>

#include <cstdint>
#include <memory>

namespace taurel {
class Pattern;
}

namespace taurel_pictures {

struct SampleUnref {
  void operator()(GstSample* sample) const { gst_sample_unref(sample); }
};
using Sample = std::unique_ptr<GstSample, SampleUnref>;

/// The engine's synthetic camera, for a peer that must send what the engine sends without using the engine.
class Camera {
 public:
  Camera(int width, int height, int frame_rate);
  ~Camera();

  /// An I420 picture.
  Sample Draw(std::int64_t frame_number) const;

 private:
  std::unique_ptr<const taurel::Pattern> pattern_;
};

}  // namespace taurel_pictures
