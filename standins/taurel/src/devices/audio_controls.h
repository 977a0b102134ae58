#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "base/scoped_fd.h"
#include "devices/audio_format.h"

namespace taurel {

/// The audio state that a factory shares with its peer connections. Thread-safe.
class AudioControls {
 public:
  std::atomic<bool> speaker_muted{false};
  std::atomic<bool> microphone_muted{false};

  std::string last_speaker() const;
  void set_last_speaker(std::string id);

  bool StartDump(const std::string& path);
  void StopDump();
  void Dump(const AudioBlock& block);

 private:
  mutable std::mutex mutex_;  // Guards the members below.
  std::string last_speaker_;
  base::ScopedFd dump_;
};

}  // namespace taurel
