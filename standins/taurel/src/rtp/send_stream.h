#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "core/rate_meter.h"
#include "rtp/rtcp.h"
#include "rtp/rtp_packet.h"
#include "sdp/offer.h"

namespace taurel {

/// One outgoing SSRC. It numbers the packets, so that encoders can come and go behind it, answers NACKs
/// and turns reported loss into a share of the bit rate. Lives on the worker.
class SendStream {
 public:
  struct Counters {
    std::uint64_t packets = 0;
    std::uint64_t bytes = 0;
    std::int64_t packets_lost = 0;
    int nacks = 0;
    int key_frame_requests = 0;
    std::optional<int> rtt_ms;

    Counters& operator+=(const Counters& other);
  };

  /// An rtx SSRC of 0 means that nothing is retransmitted.
  SendStream(SsrcPair ssrcs, int clock_rate, std::function<void(Bytes)> send);

  const SsrcPair& ssrcs() const { return ssrcs_; }
  const Counters& counters() const { return counters_; }
  /// The part of its usual bit rate that the encoder should use, up to 1.
  double rate_share() const { return rate_share_; }
  std::int64_t bits_per_second() { return bit_rate_.PerSecond(); }

  void Send(RtpPacket packet);
  /// Takes what concerns this stream. True when a key frame is asked for.
  bool HandleRtcp(const RtcpContents& contents);
  void AddReport(RtcpContents& contents) const;

 private:
  void HandleReportBlock(const ReportBlock& block);
  void Retransmit(std::uint16_t sequence);

  const SsrcPair ssrcs_;
  const int clock_rate_;
  const std::function<void(Bytes)> send_;
  const std::uint32_t timestamp_offset_;
  std::uint16_t next_sequence_;
  std::uint16_t next_rtx_sequence_;
  std::uint32_t last_timestamp_ = 0;
  Clock::time_point last_send_time_;
  std::deque<RtpPacket> history_;
  Counters counters_;
  RateMeter bit_rate_;
  double rate_share_ = 1;
};

}  // namespace taurel
