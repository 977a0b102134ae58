#pragma once

#include <functional>
#include <memory>

#include "devices/device.h"

namespace taurel {

/// Produces I420 pictures on a thread of its own until it is destroyed.
class VideoSource {
 public:
  struct Handlers {
    std::function<void(GstSample*)> on_picture;
    /// Only for a source that did open.
    std::function<void()> on_failure;
  };

  virtual ~VideoSource() = default;
};

/// Opens a camera or a synthetic screen. Both functions wait for the first picture; null when none comes.
std::unique_ptr<VideoSource> OpenVideoDevice(const Device& device, VideoFormat format,
                                             const VideoSource::Handlers& handlers);
std::unique_ptr<VideoSource> OpenX11Screen(int frame_rate, const VideoSource::Handlers& handlers);

}  // namespace taurel
