#pragma once

#include <atomic>

#include "core/pipeline.h"
#include "rtp/rtp_packet.h"

namespace taurel {

/// Packets in, decoded samples out, through a jitter buffer named "reorder". It measures how long the
/// latest packet waited there, and how long it took until it was decoded.
class DecodingPipeline {
 public:
  /// `decoder` is the launch text from the jitter buffer's own properties up to the decoded output.
  DecodingPipeline(const std::string& rtp_caps, const std::string& decoder,
                   std::function<void(GstSample*)> on_decoded);

  Pipeline& pipeline() { return pipeline_; }
  void Push(const RtpPacket& packet);

  int wait_ms() const { return wait_ms_; }
  int delay_ms() const { return delay_ms_; }

 private:
  std::atomic<GstClockTime> latest_arrival_{0};
  std::atomic<int> wait_ms_{0};
  std::atomic<int> delay_ms_{0};
  Pipeline pipeline_;
};

}  // namespace taurel
