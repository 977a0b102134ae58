#include "media/playout_queue.h"

#include <algorithm>

namespace taurel {
namespace {

constexpr std::size_t kReserveSamples = 60 * kSamplesPerMs;
constexpr std::size_t kMostSamples = 240 * kSamplesPerMs;

}  // namespace

void PlayoutQueue::Add(const std::vector<std::int16_t>& samples) {
  std::lock_guard lock(mutex_);
  samples_.insert(samples_.end(), samples.begin(), samples.end());
  if (samples_.size() <= kMostSamples) return;
  samples_.erase(samples_.begin(), samples_.end() - kReserveSamples);
  ++flush_count_;
}

void PlayoutQueue::MixInto(AudioBlock& block) {
  std::lock_guard lock(mutex_);
  playing_ = samples_.size() >= (playing_ ? block.size() : kReserveSamples);
  if (!playing_) return;
  std::transform(block.begin(), block.end(), samples_.begin(), block.begin(), [](int mixed, int sample) {
    return static_cast<std::int16_t>(std::clamp(mixed + sample, INT16_MIN, INT16_MAX));
  });
  samples_.erase(samples_.begin(), samples_.begin() + block.size());
}

int PlayoutQueue::queued_ms() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(samples_.size() / kSamplesPerMs);
}

int PlayoutQueue::flush_count() const {
  std::lock_guard lock(mutex_);
  return flush_count_;
}

}  // namespace taurel
