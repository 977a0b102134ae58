#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "devices/audio_format.h"

namespace taurel {

/// Evens out the arrival of one voice ahead of the speaker. Thread-safe.
class PlayoutQueue {
 public:
  /// Drops the oldest sound when too much has piled up.
  void Add(const std::vector<std::int16_t>& samples);
  /// After running dry it stays silent until it has a reserve again.
  void MixInto(AudioBlock& block);

  int queued_ms() const;
  int flush_count() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::int16_t> samples_;
  bool playing_ = false;
  int flush_count_ = 0;
};

}  // namespace taurel
