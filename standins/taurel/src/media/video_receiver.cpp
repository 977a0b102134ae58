#include "media/video_receiver.h"

#include <gst/video/video.h>

#include <utility>

namespace taurel {
namespace {

constexpr Milliseconds kKeyFrameRequestSpacing{500};

}  // namespace

VideoReceiver::VideoReceiver(std::uint32_t ssrc, MediaSource source, TrackHandle handle, PixelFormat format,
                             Feedback feedback)
    : source_(std::move(source)),
      handle_(handle),
      views_(std::make_shared<Views>(format)),
      feedback_(std::move(feedback)),
      reception_(ssrc, kVideoClockRate) {}

VideoReceiver::~VideoReceiver() { views_->Close(); }

void VideoReceiver::Receive(const RtpPacket& packet) {
  reception_.Count(packet);
  if (packet.marker) received_frames_.Add();
  if (paused_) return;
  if (!decoder_) StartDecoder();
  decoder_->Push(packet);
}

void VideoReceiver::SetPaused(bool paused) {
  if (std::exchange(paused_, paused) == paused) return;
  decoder_.reset();
  last_key_frame_request_ = {};
  if (!paused) RequestKeyFrame();
}

void VideoReceiver::StartDecoder() {
  DecodingPipeline::Handlers handlers;
  handlers.on_decoded = [this](GstSample* picture) {
    decoded_frames_.Add();
    views_->Offer(picture);
  };
  handlers.on_request = [this](GstEvent* event) { HandleDecoderEvent(event); };
  handlers.on_error = [this] { scope_.Post([this] { decoder_.reset(); }); };
  // The latency is only how long a missing packet is waited for; complete frames pass at once. The size is
  // bounded because a few bytes from any member can announce a picture of a gigabyte.
  decoder_.emplace(
      "media=video,encoding-name=VP8,clock-rate=90000,payload=" + std::to_string(kVp8PayloadType),
      "latency=400 do-retransmission=true rtx-next-seqnum=false ! "
      "rtpvp8depay wait-for-keyframe=true request-keyframe=true ! "
      "video/x-vp8,width=[1,8192],height=[1,4352] ! vp8dec threads=1",
      std::move(handlers));
}

void VideoReceiver::HandleDecoderEvent(GstEvent* event) {
  guint sequence = 0;
  if (gst_video_event_is_force_key_unit(event)) {
    scope_.Post([this] { RequestKeyFrame(); });
  } else if (gst_event_has_name(event, "GstRTPRetransmissionRequest") &&
             gst_structure_get_uint(gst_event_get_structure(event), "seqnum", &sequence)) {
    scope_.Post([this, sequence] { RequestPacket(static_cast<std::uint16_t>(sequence)); });
  }
}

void VideoReceiver::RequestPacket(std::uint16_t sequence) {
  ++nack_count_;
  RtcpContents request;
  request.nacks = {{reception_.ssrc(), {sequence}}};
  feedback_(request);
}

void VideoReceiver::RequestKeyFrame() {
  if (Clock::now() - last_key_frame_request_ < kKeyFrameRequestSpacing) return;
  last_key_frame_request_ = Clock::now();
  RtcpContents request;
  request.key_frame_requests = {reception_.ssrc()};
  feedback_(request);
}

Stats VideoReceiver::Report() {
  Stats stats(reception_.ssrc(), "video", source_.track_id);
  return stats.Add("bytesRecv", reception_.bytes())
      .Add("pktsRecv", reception_.packets())
      .Add("pktsLost", reception_.packets_lost())
      .Add("recvFR", received_frames_.PerSecond())
      .Add("decFR", decoded_frames_.PerSecond())
      .Add("outFR", views_->frames_per_second())
      .Add("jitBufMs", decoder_ ? decoder_->wait_ms() : 0)
      .Add("curDelayMs", decoder_ ? decoder_->delay_ms() : 0)
      .Add("nacksSent", nack_count_);
}

}  // namespace taurel
