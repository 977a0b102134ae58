/*
 * Feeds captured sound through a GStreamer Opus pipeline and sends the resulting RTP packets.
 * Encode stamps each captured block and pushes it in; finished packets come out on a pipeline
 * thread and are posted to the worker, where the stream sends them. The track and the stream are
 * held by reference and must outlive the encoder.
 */
#include "media/audio_encoder.h"

#include "base/strings.h"

namespace taurel {
namespace {

constexpr GstClockTime kBlockDuration = 10 * GST_MSECOND;
// A longer gap means that the microphone was stopped, not that its thread was late.
constexpr GstClockTime kLongestHiccup = GST_SECOND;
// In-band FEC is only produced for an expected loss.
constexpr int kExpectedLossPercent = 5;

// Picks the narrowest band that covers the rate, so the table must stay in ascending order: 16000
// gives wideband, 22050 superwideband, 48000 fullband.
const char* BandwidthFor(int playback_rate) {
  constexpr std::pair<int, const char*> kBandwidths[] = {
      {8000, "narrowband"}, {12000, "mediumband"}, {16000, "wideband"}, {24000, "superwideband"}};
  for (const auto& [rate, name] : kBandwidths) {
    if (playback_rate <= rate) return name;
  }
  return "fullband";
}

// The input queue holds 50 blocks, half a second, and drops the oldest when full. Two blocks of 10
// ms make one Opus frame.
std::string Describe(const OpusParameters& opus) {
  return base::StringPrintf(
      "appsrc name=in is-live=true format=time max-buffers=50 max-bytes=0 leaky-type=downstream caps=%s ! "
      "opusenc audio-type=voice frame-size=20 complexity=7 bitrate-type=vbr bitrate=%d bandwidth=%s "
      "inband-fec=%d "
      "packet-loss-percentage=%d dtx=%d ! rtpopuspay pt=%d dtx=%d timestamp-offset=0 perfect-rtptime=false ! "
      "appsink name=out sync=false async=false",
      kAudioCaps.c_str(), opus.bit_rate, BandwidthFor(opus.max_playback_rate), opus.in_band_fec,
      opus.in_band_fec ? kExpectedLossPercent : 0, opus.dtx, kOpusPayloadType, opus.dtx);
}

}  // namespace

AudioEncoder::AudioEncoder(AudioModule& audio, const LocalTrack& track, const OpusParameters& opus,
                           SendStream& stream)
    : pipeline_(Describe(opus), kErrorCodec) {
  pipeline_.OnSample([this, &stream](GstSample* sample) {
    if (auto packet = RtpPacket::Parse(gst_sample_get_buffer(sample))) {
      scope_.Post([&stream, packet = std::move(*packet)]() mutable { stream.Send(std::move(packet)); });
    }
  });
  // Without a running pipeline nothing is subscribed, so Encode is never called.
  if (!pipeline_.Start()) return;
  sound_ = audio.captured().Subscribe(
      [this, &track](const AudioBlock& block) { Encode(track.muted() ? AudioBlock{} : block); });
}

void AudioEncoder::Encode(const AudioBlock& block) {
  level_.Add(block);
  BufferPtr buffer(gst_buffer_new_memdup(block.data(), sizeof block));
  const GstClockTime now = MediaTime();
  // Blocks are spaced by count, not arrival: arrivals at 0, 10 and 35 ms are stamped 0, 10 and 20.
  // After a gap of over a second the clock time takes over, unless that would step backwards.
  if (next_time_ == GST_CLOCK_TIME_NONE || (now - last_arrival_ > kLongestHiccup && now > next_time_)) {
    next_time_ = now;
    gst_buffer_set_flags(buffer.get(), GST_BUFFER_FLAG_DISCONT);
  }
  last_arrival_ = now;
  pipeline_.Push(std::move(buffer), next_time_);
  next_time_ += kBlockDuration;
}

}  // namespace taurel
