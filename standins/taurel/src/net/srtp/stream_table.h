#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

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
    // Streams arrive for as long as a meeting lasts, and nothing says when one has ended. A forgotten stream
    // would take a replay of its old packets again, so the one that has been quiet longest goes.
    kForgetTheQuietest,
  };

  explicit StreamTable(WhenFull when_full) : when_full_(when_full) {}

  /// Null when there is none yet.
  SrtpStream* Find(std::uint32_t ssrc);
  /// Null when the table is full and refuses.
  SrtpStream* Add(std::uint32_t ssrc);
  /// After a packet of `stream` was accepted.
  void Heard(SrtpStream& stream) { stream.heard = ++clock_; }

 private:
  WhenFull when_full_;
  std::uint64_t clock_ = 0;
  std::unordered_map<std::uint32_t, SrtpStream> streams_;
};

}  // namespace taurel
