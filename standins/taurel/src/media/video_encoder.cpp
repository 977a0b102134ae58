#include "media/video_encoder.h"

#include <algorithm>

#include "base/strings.h"

namespace taurel {
namespace {

// Many receivers may ask at once, and a key frame is expensive.
constexpr Milliseconds kKeyFrameSpacing{300};
constexpr double kBitsPerPixelSecond = 1.6;
constexpr double kLeastBitRate = 150'000;
constexpr double kMostBitRate = 2'000'000;

// A picture that the encoder has no time for is replaced by the next. Without picture ids a server can
// switch between layers without rewriting payloads.
constexpr char kDescription[] =
    "appsrc name=in is-live=true format=time max-buffers=1 max-bytes=0 leaky-type=downstream ! "
    "videoscale name=scale method=bilinear2 ! video/x-raw,width=[2,%d],height=[2,%d],pixel-aspect-ratio=1/1 "
    "! "
    "vp8enc name=encoder deadline=1 cpu-used=-12 threads=1 lag-in-frames=0 end-usage=cbr "
    "error-resilient=default "
    "keyframe-max-dist=3000 min-quantizer=4 max-quantizer=56 static-threshold=100 max-intra-bitrate=800 "
    "buffer-size=1000 buffer-initial-size=500 buffer-optimal-size=600 ! "
    "rtpvp8pay pt=%d mtu=1150 picture-id-mode=none timestamp-offset=0 perfect-rtptime=false ! "
    "appsink name=out sync=false async=false";

}  // namespace

VideoEncoder::VideoEncoder(LocalTrack& track, PictureSize largest, SendStream& stream)
    : rate_share_(stream.rate_share()),
      pipeline_(base::StringPrintf(kDescription, largest.width, largest.height, kVp8PayloadType),
                kErrorCodec) {
  pipeline_.Probe("scale", GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, [this](GstPadProbeInfo* info) {
    GstEvent* event = gst_pad_probe_info_get_event(info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS) return;
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    sent_size_ = SizeOf(caps);
  });
  pipeline_.Probe("scale", GST_PAD_PROBE_TYPE_BUFFER, [this](GstPadProbeInfo*) { Steer(); });
  pipeline_.OnSample([this, &stream](GstSample* sample) {
    auto packet = RtpPacket::Parse(gst_sample_get_buffer(sample));
    if (!packet) return;
    if (packet->marker) frames_.Add();
    scope_.Post([&stream, packet = std::move(*packet)]() mutable { stream.Send(std::move(packet)); });
  });
  if (!pipeline_.Start()) return;
  pictures_ = track.pictures().Subscribe([this, largest](GstSample* picture) {
    const SamplePtr shrunk = ShrinkTowards(picture, largest);
    if (shrunk) picture = shrunk.get();
    // A shallow copy: the pixels stay shared.
    pipeline_.Push(BufferPtr(gst_buffer_copy(gst_sample_get_buffer(picture))), MediaTime(),
                   gst_sample_get_caps(picture));
  });
}

int VideoEncoder::target_bit_rate() const {
  const PictureSize size = sent_size_;
  const double usual =
      std::clamp(kBitsPerPixelSecond * size.width * size.height, kLeastBitRate, kMostBitRate);
  return static_cast<int>(usual * rate_share_);
}

void VideoEncoder::Steer() {
  if (const int bit_rate = target_bit_rate(); bit_rate != applied_bit_rate_) {
    pipeline_.Set("encoder", "target-bitrate", applied_bit_rate_ = bit_rate);
  }
  if (Clock::now() - last_key_frame_ >= kKeyFrameSpacing && key_frame_wanted_.exchange(false)) {
    last_key_frame_ = Clock::now();
    pipeline_.SendUpstream(gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, TRUE, 0));
  }
}

}  // namespace taurel
