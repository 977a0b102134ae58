#pragma once

#include <atomic>

#include "core/pipeline.h"
#include "rtp/rtp_packet.h"

namespace taurel {

/// Packets in, decoded samples out, through a jitter buffer. It measures how long the latest packet
/// waited there, and how long it took until it was decoded.
///
/// Packets go straight into the jitter buffer, which never blocks; an appsrc would cost a thread and a
/// switch to it for every packet.
class DecodingPipeline {
 public:
  /// They run on the pipeline's threads, or inside Push.
  struct Handlers {
    std::function<void(GstSample*)> on_decoded;
    /// What the elements ask of the sender. May be empty.
    std::function<void(GstEvent*)> on_request;
    std::function<void()> on_error;
  };

  /// `decoder` is the launch text from the jitter buffer's own properties up to the decoded output.
  DecodingPipeline(const std::string& rtp_caps, const std::string& decoder, Handlers handlers);

  void Push(const RtpPacket& packet);

  int wait_ms() const { return wait_ms_; }
  int delay_ms() const { return delay_ms_; }

 private:
  void StartStream(const std::string& rtp_caps);
  /// The jitter buffer's running time, with which it measures arrivals.
  GstClockTime RunningTime();

  const Handlers handlers_;
  std::atomic<GstClockTime> latest_arrival_{0};
  std::atomic<int> wait_ms_{0};
  std::atomic<int> delay_ms_{0};
  const ObjectPtr<GstPad> input_;
  ObjectPtr<GstElement> jitter_buffer_;
  ObjectPtr<GstClock> clock_;
  GstClockTime base_time_ = 0;
  Pipeline pipeline_;
};

}  // namespace taurel
