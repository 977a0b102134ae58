/*
 * Keeps the running reception figures of one stream: Count feeds them packet by packet, and
 * TakeReportBlock turns what changed since its last call into a block for the sender.
 */
#include "rtp/reception.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace taurel {

std::int64_t Reception::packets_lost() const { return std::max<std::int64_t>(expected() - packets_, 0); }

void Reception::Count(const RtpPacket& packet) {
  if (packet.retransmitted) return;
  const std::chrono::duration<double> now = Clock::now().time_since_epoch();
  const auto arrival = static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.count() * clock_rate_));
  const std::uint32_t transit = arrival - packet.timestamp;
  if (packets_ == 0) {
    first_sequence_ = highest_sequence_ = packet.sequence;
  } else {
    // The signed 16-bit difference survives a wrap: after 65535, sequence 2 gives +3 and the
    // extended number 65538. A late packet gives a negative step and moves nothing.
    const auto step =
        static_cast<std::int16_t>(packet.sequence - static_cast<std::uint16_t>(highest_sequence_));
    highest_sequence_ += std::max<int>(step, 0);
    // The unknown offset between the two clocks cancels out here.
    const double deviation = static_cast<std::int32_t>(transit - last_transit_);
    jitter_ += (std::abs(deviation) - jitter_) / 16;
  }
  last_transit_ = transit;
  ++packets_;
  bytes_ += packet.payload.size();
}

void Reception::HandleSenderReport(const SenderReport& report) {
  last_sender_report_ = CompactNtp(report.ntp);
  sender_report_arrival_ = CompactNtp(NtpNow());
}

std::optional<ReportBlock> Reception::TakeReportBlock() {
  const auto received = packets_ - std::exchange(reported_packets_, packets_);
  const auto due = expected() - std::exchange(reported_expected_, expected());
  if (received == 0) return std::nullopt;
  ReportBlock block;
  block.ssrc = ssrc_;
  // With 100 due and 90 received this is 10 * 256 / 100 = 25. At least one packet was received, so
  // the result stays below 256.
  block.fraction_lost = due > received ? static_cast<std::uint8_t>((due - received) * 256 / due) : 0;
  block.packets_lost = static_cast<std::int32_t>(packets_lost());
  block.highest_sequence = static_cast<std::uint32_t>(highest_sequence_);
  block.jitter = static_cast<std::uint32_t>(jitter_);
  block.last_sender_report = last_sender_report_;
  block.delay_since_sender_report = last_sender_report_ ? CompactNtp(NtpNow()) - sender_report_arrival_ : 0;
  return block;
}

}  // namespace taurel
