/*
 * Feeds WebRTC's audio processing with both directions of sound: NotePlayed supplies the reference
 * of what was played, and Clean uses it to remove the echo from a captured block in place. The two
 * may come from different threads and share one processor under mutex_.
 */
#include "devices/echo_canceller.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>

#include <algorithm>

namespace taurel {
namespace {

constexpr float kFullScale = 32768;
// Only the starting point: the canceller searches for the true delay.
constexpr int kUsualDelayMs = 60;

// `channels` points into the object's own `samples`, so a FloatBlock must not be copied: the copy
// would point at the original.
struct FloatBlock {
  explicit FloatBlock(const AudioBlock& block) {
    // Maps 16-bit samples to the range from -1 to just under 1, so 16384 becomes 0.5.
    std::transform(block.begin(), block.end(), samples,
                   [](std::int16_t sample) { return sample / kFullScale; });
  }

  float samples[std::tuple_size_v<AudioBlock>];
  float* const channels[1] = {samples};
  const webrtc::StreamConfig format{kSampleRate, 1};
};

webrtc::AudioProcessing* MakeProcessing() {
  webrtc::Config config;
  config.Set(new webrtc::ExtendedFilter(true));
  config.Set(new webrtc::DelayAgnostic(true));
  return webrtc::AudioProcessing::Create(config);
}

}  // namespace

EchoCanceller::EchoCanceller() : processing_(MakeProcessing()) {
  processing_->high_pass_filter()->Enable(true);
  processing_->echo_cancellation()->Enable(true);
}

// Defined here because the unique_ptr needs the complete AudioProcessing type, which the header
// only declares.
EchoCanceller::~EchoCanceller() = default;

void EchoCanceller::NotePlayed(const AudioBlock& block) {
  FloatBlock played(block);
  std::lock_guard lock(mutex_);
  // The processed output lands in the local copy and is dropped; the caller's block stays
  // unchanged.
  processing_->ProcessReverseStream(played.channels, played.format, played.format, played.channels);
}

void EchoCanceller::Clean(AudioBlock& block) {
  FloatBlock heard(block);
  std::lock_guard lock(mutex_);
  // The processor expects a delay before each ProcessStream call while echo cancellation is on, so
  // this cannot move to the constructor.
  processing_->set_stream_delay_ms(kUsualDelayMs);
  processing_->ProcessStream(heard.channels, heard.format, heard.format, heard.channels);
  std::transform(std::begin(heard.samples), std::end(heard.samples), block.begin(), [](float sample) {
    // Processing can overshoot: 1.0 would become 32768, which does not fit 16 bits, and is held at
    // 32767.
    return static_cast<std::int16_t>(std::clamp(sample * kFullScale, -kFullScale, kFullScale - 1));
  });
}

}  // namespace taurel
