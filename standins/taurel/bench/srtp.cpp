// The time of one protect and one unprotect of an RTP packet, the engine's against libsrtp's in the same run.

#include <srtp2/srtp.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "base/wire_bytes.h"
#include "core/handles.h"
#include "net/srtp_session.h"
#include "testing/stopwatch.h"

namespace {

using taurel::Bytes;

constexpr int kPacketsPerRound = 20000;
constexpr int kRounds = 9;
constexpr std::size_t kPayloadSizes[] = {100, 400, 1100};

Bytes MasterKey() {
  Bytes key(30);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(3 * i + 1);
  return key;
}

class LibSrtp {
 public:
  LibSrtp(srtp_ssrc_type_t direction) : key_(MasterKey()) {
    srtp_policy_t policy{};
    srtp_crypto_policy_set_rtp_default(&policy.rtp);
    srtp_crypto_policy_set_rtcp_default(&policy.rtcp);
    policy.ssrc.type = direction;
    policy.key = key_.data();
    policy.window_size = 1024;
    srtp_t context = nullptr;
    if (srtp_create(&context, &policy) != srtp_err_status_ok)
      throw std::runtime_error("libsrtp refused the key");
    context_.reset(context);
  }

  bool Protect(Bytes& packet, bool) {
    int size = static_cast<int>(packet.size());
    packet.resize(packet.size() + SRTP_MAX_TRAILER_LEN);
    const bool done = srtp_protect(context_.get(), packet.data(), &size) == srtp_err_status_ok;
    packet.resize(size);
    return done;
  }
  bool Unprotect(Bytes& packet, bool) {
    int size = static_cast<int>(packet.size());
    const bool done = srtp_unprotect(context_.get(), packet.data(), &size) == srtp_err_status_ok;
    packet.resize(size);
    return done;
  }

 private:
  Bytes key_;
  taurel::Owned<srtp_ctx_t, srtp_dealloc> context_;
};

/// Seconds for one packet through `sender` and `receiver`; the sequence number goes on from round to round.
template <typename Sender, typename Receiver>
double PerPacket(Sender& sender, Receiver& receiver, std::size_t payload, std::uint16_t& sequence) {
  Bytes packet;
  return test_support::SecondsOf([&] {
           for (int i = 0; i < kPacketsPerRound; ++i) {
             packet.assign(12 + payload, 0x5A);
             packet[0] = 0x80;
             packet[1] = 96;
             base::StoreBigEndian(sequence++, &packet[2]);
             base::StoreBigEndian(std::uint32_t{0xCAFE}, &packet[8]);
             if (!sender.Protect(packet, false) || !receiver.Unprotect(packet, false)) {
               throw std::runtime_error("a packet did not come through");
             }
           }
         }) /
         kPacketsPerRound;
}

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
    taurel::SrtpSession ours({MasterKey(), MasterKey()});
    LibSrtp their_sender(ssrc_any_outbound), their_receiver(ssrc_any_inbound);
    std::uint16_t our_sequence = 0, their_sequence = 0;
    // Alternating rounds share whatever the machine does meanwhile.
    std::vector<double> our_times, their_times;
    const double ratio = test_support::MedianOf(kRounds, [&] {
      our_times.push_back(PerPacket(ours, ours, payload, our_sequence));
      their_times.push_back(PerPacket(their_sender, their_receiver, payload, their_sequence));
      return their_times.back() / our_times.back();
    });
    std::printf("  %5zu bytes of payload  engine %5.2f us  libsrtp %5.2f us  %.1f times as fast\n", payload,
                1e6 * Median(our_times), 1e6 * Median(their_times), ratio);
  }
}
