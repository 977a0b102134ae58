#pragma once

#include <memory>
#include <mutex>

#include "devices/audio_format.h"

namespace webrtc {
class AudioProcessing;
}

namespace taurel {

/// Takes what the speaker played out of what the microphone heard. Thread-safe.
class EchoCanceller {
 public:
  EchoCanceller();
  ~EchoCanceller();

  void NotePlayed(const AudioBlock& block);
  void Clean(AudioBlock& block);

 private:
  std::mutex mutex_;
  const std::unique_ptr<webrtc::AudioProcessing> processing_;
};

}  // namespace taurel
