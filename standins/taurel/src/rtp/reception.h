#pragma once

#include <optional>

#include "core/clock.h"
#include "rtp/rtcp.h"
#include "rtp/rtp_packet.h"

namespace taurel {

/// The reception statistics of one incoming SSRC (RFC 3550, appendix A).
class Reception {
 public:
  Reception(std::uint32_t ssrc, int clock_rate) : ssrc_(ssrc), clock_rate_(clock_rate) {}

  std::uint32_t ssrc() const { return ssrc_; }
  std::int64_t packets() const { return packets_; }
  std::int64_t bytes() const { return bytes_; }
  std::int64_t packets_lost() const;

  /// Retransmissions are left out, so that the sender learns the loss of the path.
  void Count(const RtpPacket& packet);
  void HandleSenderReport(const SenderReport& report);
  /// Nothing when no packet came since the previous block.
  std::optional<ReportBlock> TakeReportBlock();

 private:
  std::int64_t expected() const { return packets_ ? highest_sequence_ - first_sequence_ + 1 : 0; }

  const std::uint32_t ssrc_;
  const int clock_rate_;
  std::int64_t packets_ = 0;
  std::int64_t bytes_ = 0;
  std::int64_t first_sequence_ = 0;
  std::int64_t highest_sequence_ = 0;  // Extended past 16 bits.
  std::int64_t reported_packets_ = 0;
  std::int64_t reported_expected_ = 0;
  std::uint32_t last_transit_ = 0;
  double jitter_ = 0;
  std::uint32_t last_sender_report_ = 0;
  std::uint32_t sender_report_arrival_ = 0;
};

}  // namespace taurel
