#pragma once

#include <cstdint>
#include <optional>

#include "core/bytes.h"
#include "core/handles.h"

namespace taurel {

inline constexpr int kAudioClockRate = 48000;
inline constexpr int kVideoClockRate = 90000;

/// The fields of an RTP packet that matter here; header extensions and contributing sources are dropped.
struct RtpPacket {
  int payload_type = 0;
  bool marker = false;
  std::uint16_t sequence = 0;
  std::uint32_t timestamp = 0;
  std::uint32_t ssrc = 0;
  Bytes payload;
  bool retransmitted = false;

  static std::optional<RtpPacket> Parse(const std::uint8_t* data, std::size_t size);
  static std::optional<RtpPacket> Parse(GstBuffer* buffer);
  /// The fixed header and the payload; sources and extensions were read on arrival.
  std::size_t serialized_size() const;
  /// Writes `serialized_size()` bytes.
  void SerializeInto(std::uint8_t* out) const;
  Bytes Serialize() const;
};

/// RFC 4588: the original sequence number travels ahead of the payload.
RtpPacket WrapRetransmission(RtpPacket original, std::uint32_t rtx_ssrc, std::uint16_t rtx_sequence);
std::optional<RtpPacket> UnwrapRetransmission(RtpPacket rtx, std::uint32_t original_ssrc);

}  // namespace taurel
