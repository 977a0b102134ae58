/*
 * Sends one media stream and handles the receiver's feedback about it. Send gives each packet its
 * SSRC, sequence number and timestamp offset and, if the stream has an RTX SSRC, keeps it in the
 * history from which HandleRtcp serves NACKs. Report blocks update the loss, the round trip and
 * the rate share, and AddReport describes what was sent.
 */
#include "rtp/send_stream.h"

#include <algorithm>

#include "core/random.h"

namespace taurel {
namespace {

constexpr std::size_t kHistoryPackets = 512;
constexpr double kHeavyLoss = 0.10;
constexpr double kNegligibleLoss = 0.02;
constexpr double kRecoveryFactor = 1.08;
constexpr double kLeastRateShare = 0.1;

// From the lower half, so that the loss of the first packets cannot hide a wrap from SRTP.
std::uint16_t FirstSequence() { return RandomNumber() & 0x7FFF; }

}  // namespace

SendStream::Counters& SendStream::Counters::operator+=(const Counters& other) {
  packets += other.packets;
  bytes += other.bytes;
  packets_lost += other.packets_lost;
  nacks += other.nacks;
  key_frame_requests += other.key_frame_requests;
  // Round trips do not add up, so the longest is kept.
  rtt_ms = std::max(rtt_ms, other.rtt_ms);
  return *this;
}

SendStream::SendStream(SsrcPair ssrcs, int clock_rate, std::function<void(Bytes)> send)
    : ssrcs_(ssrcs),
      clock_rate_(clock_rate),
      send_(std::move(send)),
      timestamp_offset_(RandomNumber()),
      next_sequence_(FirstSequence()),
      next_rtx_sequence_(FirstSequence()) {}

void SendStream::Send(RtpPacket packet) {
  packet.ssrc = ssrcs_.media;
  packet.sequence = next_sequence_++;
  last_timestamp_ = packet.timestamp += timestamp_offset_;
  last_send_time_ = Clock::now();
  ++counters_.packets;
  counters_.bytes += packet.payload.size();
  bit_rate_.Add(8 * packet.payload.size());
  send_(packet.Serialize());
  // Without an RTX SSRC nothing is sent again, so no history is needed.
  if (ssrcs_.rtx == 0) return;
  history_.push_back(std::move(packet));
  if (history_.size() > kHistoryPackets) history_.pop_front();
}

bool SendStream::HandleRtcp(const RtcpContents& contents) {
  for (const auto& block : contents.report_blocks) {
    if (block.ssrc == ssrcs_.media) HandleReportBlock(block);
  }
  for (const auto& nack : contents.nacks) {
    if (nack.ssrc != ssrcs_.media) continue;
    ++counters_.nacks;
    for (const auto sequence : nack.sequences) Retransmit(sequence);
  }
  const auto& requests = contents.key_frame_requests;
  // Several requests in one compound count as one.
  const bool asked = std::find(requests.begin(), requests.end(), ssrcs_.media) != requests.end();
  if (asked) ++counters_.key_frame_requests;
  return asked;
}

void SendStream::HandleReportBlock(const ReportBlock& block) {
  counters_.packets_lost = block.packets_lost;
  if (block.last_sender_report != 0) {
    // In units of 1/65536 s, so 6554 gives 100 ms. A negative result counts as 0.
    const auto round_trip = static_cast<std::int32_t>(CompactNtp(NtpNow()) - block.last_sender_report -
                                                      block.delay_since_sender_report);
    counters_.rtt_ms = static_cast<int>(std::max(round_trip, 0) * std::int64_t{1000} >> 16);
  }
  const double loss = block.fraction_lost / 256.0;
  // A loss of 0.25 cuts the share to 0.875 of itself; between 0.02 and 0.10 it stays as it is.
  if (loss > kHeavyLoss) rate_share_ *= 1 - loss / 2;
  if (loss < kNegligibleLoss) rate_share_ *= kRecoveryFactor;
  rate_share_ = std::clamp(rate_share_, kLeastRateShare, 1.0);
}

void SendStream::Retransmit(std::uint16_t sequence) {
  if (history_.empty()) return;
  // The history has no gaps, so the distance from its front is the index, even across a wrap:
  // front 65530 and sequence 4 give 10. A number just before the front wraps to a huge index and
  // is ignored.
  const std::uint16_t index = sequence - history_.front().sequence;
  if (index < history_.size())
    send_(WrapRetransmission(history_[index], ssrcs_.rtx, next_rtx_sequence_++).Serialize());
}

void SendStream::AddReport(RtcpContents& contents) const {
  if (counters_.packets == 0) return;
  // Carries the last timestamp forward to now: 20 ms at 48000 Hz add 960 ticks.
  const auto ticks = std::int64_t{ToMilliseconds(Clock::now() - last_send_time_)} * clock_rate_ / 1000;
  contents.sender_reports.push_back(
      {ssrcs_.media, NtpNow(), last_timestamp_ + static_cast<std::uint32_t>(ticks),
       static_cast<std::uint32_t>(counters_.packets), static_cast<std::uint32_t>(counters_.bytes)});
}

}  // namespace taurel
