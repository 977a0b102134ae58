// The time of one protect and one unprotect of an RTP packet, the engine's against libsrtp's in the same run.

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "base/wire_bytes.h"
#include "core/handles.h"
#include "net/srtp_session.h"
#include "support/libsrtp_end.h"
#include "testing/stopwatch.h"

namespace {

using taurel::Bytes;

constexpr int kPacketsPerRound = 20000;
constexpr int kRounds = 9;
constexpr std::size_t kPayloadSizes[] = {100, 400, 1100};

// Thirty bytes are a 16-byte AES key and a 14-byte salt. The fixed pattern (1, 4, 7 and so on)
// gives both libraries the same key.
Bytes MasterKey() {
  Bytes key(30);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(3 * i + 1);
  return key;
}

/// Seconds for one packet through `sender` and `receiver`; the sequence number goes on from round to round.
template <typename Sender, typename Receiver>
double PerPacket(Sender& sender, Receiver& receiver, std::size_t payload, std::uint16_t& sequence) {
  Bytes packet;
  return test_support::SecondsOf([&] {
           for (int i = 0; i < kPacketsPerRound; ++i) {
             // Rebuilt on each turn, because protecting and unprotecting change the packet in
             // place. Both libraries bear this cost alike.
             packet.assign(12 + payload, 0x5A);
             packet[0] = 0x80;
             packet[1] = 96;
             // Replay protection refuses a repeated number, so the count must not restart between
             // rounds. Nine rounds make 180,000 packets, so the 16 bits wrap twice for each
             // payload size.
             base::StoreBigEndian(sequence++, &packet[2]);
             base::StoreBigEndian(std::uint32_t{0xCAFE}, &packet[8]);
             if (!sender.Protect(packet, false) || !receiver.Unprotect(packet, false)) {
               throw std::runtime_error("a packet did not come through");
             }
           }
         }) /
         kPacketsPerRound;
}

// Sorts its own copy. The list must not be empty; of nine values it returns the fifth smallest.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  srtp_init();
  std::printf("Protect and unprotect of one RTP packet (AES-CM-128, HMAC-SHA1-80), median of %d rounds\n",
              kRounds);
  for (const std::size_t payload : kPayloadSizes) {
    // The same key in both directions lets one session unprotect what it has protected.
    taurel::SrtpSession ours({MasterKey(), MasterKey()});
    taurel::LibSrtp their_sender(MasterKey(), ssrc_any_outbound),
        their_receiver(MasterKey(), ssrc_any_inbound);
    std::uint16_t our_sequence = 0, their_sequence = 0;
    // Alternating rounds share whatever the machine does meanwhile.
    std::vector<double> our_times, their_times;
    // Each round yields a ratio from its own two times, so the printed ratio can differ from that
    // of the two printed medians.
    const double ratio = test_support::MedianOf(kRounds, [&] {
      our_times.push_back(PerPacket(ours, ours, payload, our_sequence));
      their_times.push_back(PerPacket(their_sender, their_receiver, payload, their_sequence));
      return their_times.back() / our_times.back();
    });
    std::printf("  %5zu bytes of payload  engine %5.2f us  libsrtp %5.2f us  %.1f times as fast\n", payload,
                1e6 * Median(our_times), 1e6 * Median(their_times), ratio);
  }
}
