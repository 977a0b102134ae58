#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace taurel {

/// Monotonic time in the 32.32 format of sender reports. Only differences of it are ever used.
std::uint64_t NtpNow();
/// The middle 32 bits, in which report blocks count time.
inline std::uint32_t CompactNtp(std::uint64_t ntp) { return static_cast<std::uint32_t>(ntp >> 16); }

struct SenderReport {
  std::uint32_t ssrc = 0;
  std::uint64_t ntp = 0;
  std::uint32_t rtp_timestamp = 0;
  std::uint32_t packet_count = 0;
  std::uint32_t byte_count = 0;
};

struct ReportBlock {
  std::uint32_t ssrc = 0;
  std::uint8_t fraction_lost = 0;  ///< In 256ths.
  std::int32_t packets_lost = 0;
  std::uint32_t highest_sequence = 0;
  std::uint32_t jitter = 0;
  std::uint32_t last_sender_report = 0;
  std::uint32_t delay_since_sender_report = 0;
};

struct Nack {
  std::uint32_t ssrc = 0;
  std::vector<std::uint16_t> sequences;
};

/// What one compound packet says (RFC 3550, 4585, 5104).
struct RtcpContents {
  std::vector<SenderReport> sender_reports;
  std::vector<ReportBlock> report_blocks;
  std::vector<Nack> nacks;
  std::vector<std::uint32_t> key_frame_requests;  ///< SSRCs; read from PLI and FIR, written as PLI.
};

/// Keeps what precedes a malformed packet.
RtcpContents ParseRtcp(const Bytes& compound);
/// At most 31 report blocks.
Bytes WriteRtcp(const RtcpContents& contents, std::uint32_t own_ssrc, const std::string& cname);

}  // namespace taurel
