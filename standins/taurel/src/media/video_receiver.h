#pragma once

#include <optional>

#include "core/event_loop.h"
#include "media/decoding_pipeline.h"
#include "media/stats_report.h"
#include "media/views.h"
#include "rtp/reception.h"
#include "sdp/description.h"

namespace taurel {

/// One remote video track. It has a decoder only from its first packet until it is paused, and asks
/// for lost packets and key frames itself. Lives on the worker.
class VideoReceiver {
 public:
  using Feedback = std::function<void(const RtcpContents&)>;

  VideoReceiver(std::uint32_t ssrc, MediaSource source, TrackHandle handle, PixelFormat format,
                Feedback feedback);
  ~VideoReceiver();

  const MediaSource& source() const { return source_; }
  TrackHandle handle() const { return handle_; }
  const std::shared_ptr<Views>& views() const { return views_; }
  Reception& reception() { return reception_; }

  void Receive(const RtpPacket& packet);
  void SetPaused(bool paused);
  Stats Report();

 private:
  void StartDecoder();
  void HandleDecoderEvent(GstEvent* event);
  void RequestPacket(std::uint16_t sequence);
  void RequestKeyFrame();

  const MediaSource source_;
  const TrackHandle handle_;
  const std::shared_ptr<Views> views_;
  const Feedback feedback_;
  Reception reception_;
  bool paused_ = false;
  int nack_count_ = 0;
  Clock::time_point last_key_frame_request_;
  RateMeter received_frames_;
  RateMeter decoded_frames_;
  WorkerScope scope_;
  std::optional<DecodingPipeline> decoder_;
};

}  // namespace taurel
