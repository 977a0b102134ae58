#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace taurel {

/// Which packet indices up to `kPackets` behind the highest one were seen. Starts at index zero, unseen.
template <std::size_t kPackets>
class ReplayWindow {
 public:
  std::uint64_t highest() const { return highest_; }

  /// Past the highest index, or inside the window and not seen yet.
  bool IsFresh(std::uint64_t index) const {
    if (index > highest_) return true;
    const std::uint64_t age = highest_ - index;
    return age < kPackets && !seen_[age];
  }

  bool empty() const { return highest_ == 0 && !seen_[0]; }

  /// One that takes every index up to `highest` as seen.
  static ReplayWindow SeenUpTo(std::uint64_t highest) {
    ReplayWindow window;
    window.highest_ = highest;
    window.seen_.set();
    return window;
  }

  /// Only for a fresh index.
  void Add(std::uint64_t index) {
    if (index > highest_) {
      const std::uint64_t advance = index - highest_;
      if (advance < kPackets) {
        seen_ <<= advance;
      } else {
        seen_.reset();
      }
      highest_ = index;
    }
    seen_.set(highest_ - index);
  }

 private:
  std::uint64_t highest_ = 0;
  std::bitset<kPackets> seen_;
};

/// What one direction keeps of one SSRC.
struct SrtpStream {
  ReplayWindow<1024> rtp;
  // As wide as libsrtp's, which the server's end uses.
  ReplayWindow<128> rtcp;
  /// Of the last SRTCP packet sent; the first one sent has index 1.
  std::uint32_t rtcp_sent = 0;
  /// When the stream's last packet was accepted, on the table's own count.
  std::uint64_t heard = 0;
};

/// The 48-bit index of the RTP packet with sequence number `sequence`, guessed from the stream's highest one:
/// the roll-over counter is the one that puts it nearest. Nothing past the last roll-over counter.
std::optional<std::uint64_t> EstimateRtpIndex(const ReplayWindow<1024>& window, std::uint16_t sequence);

/// The streams of one direction, by SSRC, up to a bound, so that no peer can make the table grow without end.
class StreamTable {
 public:
  static constexpr std::size_t kMaxStreams = 1024;

  enum class WhenFull {
    // A sending stream that was forgotten would send its indices, and so its key stream, again.
    kRefuse,
    // Streams arrive for as long as a meeting lasts, and nothing says when one has ended, so the one that has
    // been quiet longest goes. Its highest indices are kept a while longer: a stream that was only paused
    // comes back past a roll-over counter that nothing else tells, and its old packets stay refused.
    kForgetTheQuietest,
  };
  static constexpr std::size_t kMaxForgotten = 16 * kMaxStreams;

  explicit StreamTable(WhenFull when_full) : when_full_(when_full) {}

  /// Null when there is none yet.
  SrtpStream* Find(std::uint32_t ssrc);
  /// What a stream that is not in the table would start from, to check its packet before `Add`.
  SrtpStream Unknown(std::uint32_t ssrc) const;
  /// Null when the table is full and refuses.
  SrtpStream* Add(std::uint32_t ssrc);
  /// After a packet of `stream` was accepted.
  void Heard(SrtpStream& stream) { stream.heard = ++clock_; }

 private:
  struct Forgotten {
    std::uint32_t ssrc;
    std::optional<std::uint64_t> rtp;
    std::optional<std::uint64_t> rtcp;
  };

  void Forget(std::uint32_t ssrc, const SrtpStream& stream);

  WhenFull when_full_;
  std::uint64_t clock_ = 0;
  std::unordered_map<std::uint32_t, SrtpStream> streams_;
  // A ring, oldest first from `next_forgotten_` once it is full; a slot whose SSRC came back is left stale.
  std::vector<Forgotten> forgotten_;
  std::size_t next_forgotten_ = 0;
  std::unordered_map<std::uint32_t, std::size_t> forgotten_slots_;
};

}  // namespace taurel
