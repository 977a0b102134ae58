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

SrtpStream StreamTable::Unknown(std::uint32_t ssrc) const {
  SrtpStream stream;
  const auto slot = forgotten_slots_.find(ssrc);
  if (slot == forgotten_slots_.end()) return stream;
  const Forgotten& forgotten = forgotten_[slot->second];
  if (forgotten.rtp) stream.rtp = ReplayWindow<1024>::SeenUpTo(*forgotten.rtp);
  if (forgotten.rtcp) stream.rtcp = ReplayWindow<128>::SeenUpTo(*forgotten.rtcp);
  return stream;
}

SrtpStream* StreamTable::Add(std::uint32_t ssrc) {
  if (SrtpStream* stream = Find(ssrc)) return stream;
  if (streams_.size() >= kMaxStreams && when_full_ == WhenFull::kRefuse) return nullptr;
  // Before another is forgotten, which may take this one's slot.
  SrtpStream returning = Unknown(ssrc);
  forgotten_slots_.erase(ssrc);
  if (streams_.size() >= kMaxStreams) {
    // Only when a new stream arrives at a full table, so the walk is not on the path of every packet.
    const auto quietest =
        std::min_element(streams_.begin(), streams_.end(),
                         [](const auto& a, const auto& b) { return a.second.heard < b.second.heard; });
    Forget(quietest->first, quietest->second);
    streams_.erase(quietest);
  }
  return &(streams_[ssrc] = returning);
}

void StreamTable::Forget(std::uint32_t ssrc, const SrtpStream& stream) {
  Forgotten forgotten{ssrc, std::nullopt, std::nullopt};
  if (!stream.rtp.empty()) forgotten.rtp = stream.rtp.highest();
  if (!stream.rtcp.empty()) forgotten.rtcp = stream.rtcp.highest();
  std::size_t slot = forgotten_.size();
  if (slot < kMaxForgotten) {
    forgotten_.push_back(forgotten);
  } else {
    slot = next_forgotten_;
    next_forgotten_ = (slot + 1) % kMaxForgotten;
    const auto oldest = forgotten_slots_.find(forgotten_[slot].ssrc);
    if (oldest != forgotten_slots_.end() && oldest->second == slot) forgotten_slots_.erase(oldest);
    forgotten_[slot] = forgotten;
  }
  forgotten_slots_[ssrc] = slot;
}

}  // namespace taurel
