#pragma once

#include <memory>

#include "taurel/video_frame.h"

namespace OVRTCMediaSdk {

/// A receiver of a stream's pictures; see OVRTCMediaStream::PlayWithView().
class OVRTCRenderView {
 public:
  virtual ~OVRTCRenderView() = default;
  /// Runs on an engine thread. Stream operations wait for it, so it must call none and wait for none.
  virtual void RenderView(std::unique_ptr<taurel::VideoFrame> frame) = 0;
  /// A repaint request among the views; the SDK never calls it.
  virtual void UpdateRenderView() = 0;
};

}  // namespace OVRTCMediaSdk
