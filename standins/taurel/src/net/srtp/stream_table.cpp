#include "net/srtp/stream_table.h"

#include <algorithm>

namespace taurel {
namespace {

constexpr std::uint64_t kHalfCycle = 1 << 15;
constexpr std::uint64_t kLastRolloverCounter = 0xFFFFFFFF;

}  // namespace

std::optional<std::uint64_t> EstimateRtpIndex(const ReplayWindow<1024>& window, std::uint16_t sequence) {
  const std::uint64_t highest = window.highest();
  // A stream this young is taken to be in its first cycle, as libsrtp takes it, so that a first packet late
  // in the cycle is not placed before index zero.
  if (highest <= kHalfCycle) return sequence;
  std::uint64_t rollover = highest >> 16;
  const std::uint64_t last = highest & 0xFFFF;
  if (last < kHalfCycle) {
    if (sequence > last + kHalfCycle) --rollover;
  } else if (last - kHalfCycle > sequence) {
    ++rollover;
  }
  if (rollover > kLastRolloverCounter) return std::nullopt;
  return rollover << 16 | sequence;
}

SrtpStream* StreamTable::Find(std::uint32_t ssrc) {
  const auto found = streams_.find(ssrc);
  return found == streams_.end() ? nullptr : &found->second;
}

SrtpStream* StreamTable::Add(std::uint32_t ssrc) {
  if (SrtpStream* stream = Find(ssrc)) return stream;
  if (streams_.size() >= kMaxStreams) {
    if (when_full_ == WhenFull::kRefuse) return nullptr;
    // Only when a new stream arrives at a full table, so the walk is not on the path of every packet.
    streams_.erase(std::min_element(streams_.begin(), streams_.end(), [](const auto& a, const auto& b) {
      return a.second.heard < b.second.heard;
    }));
  }
  return &streams_[ssrc];
}

}  // namespace taurel
