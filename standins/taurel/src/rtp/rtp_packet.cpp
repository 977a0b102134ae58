/*
 * Converts RTP packets between wire bytes and RtpPacket, and moves a packet into and out of its
 * retransmission form. Wrapping puts the original sequence number ahead of the payload; unwrapping
 * takes it off again and marks the packet, so that Reception::Count passes over it.
 */
#include "rtp/rtp_packet.h"

#include <algorithm>

#include "rtp/wire.h"
#include "sdp/description.h"

namespace taurel {
namespace {

constexpr std::uint8_t kExtensionBit = 0x10;
constexpr std::uint8_t kMarkerBit = 0x80;
constexpr std::size_t kFixedHeaderBytes = 12;

}  // namespace

std::optional<RtpPacket> RtpPacket::Parse(const std::uint8_t* data, std::size_t size) {
  WireReader in(data, size);
  const auto flags = in.Read<std::uint8_t>();
  const auto type = in.Read<std::uint8_t>();
  RtpPacket packet;
  packet.marker = type & kMarkerBit;
  packet.payload_type = type & ~kMarkerBit;
  packet.sequence = in.Read<std::uint16_t>();
  packet.timestamp = in.Read<std::uint32_t>();
  packet.ssrc = in.Read<std::uint32_t>();
  in.Take(4 * (flags & 0x0F));
  // The low 16 bits of the extension's first word give its length in further words.
  if (flags & kExtensionBit) in.Take(4 * (in.Read<std::uint32_t>() & 0xFFFF));
  if (!in.ok() || (flags & kVersionMask) != kVersion2) return std::nullopt;
  // The last byte counts the padding, itself included. It is read only after ok() has shown that
  // the fixed header is there, and a count larger than the rest is refused.
  const std::size_t padding = flags & kPaddingBit ? data[size - 1] : 0;
  if (padding > in.remaining()) return std::nullopt;
  packet.payload.assign(data + size - in.remaining(), data + size - padding);
  return packet;
}

std::optional<RtpPacket> RtpPacket::Parse(GstBuffer* buffer) {
  // The payload is copied out, so the packet does not depend on the mapping.
  const MappedBuffer bytes(buffer);
  return Parse(bytes.data(), bytes.size());
}

std::size_t RtpPacket::serialized_size() const { return kFixedHeaderBytes + payload.size(); }

void RtpPacket::SerializeInto(std::uint8_t* out) const {
  // No padding, extension or source bits, in keeping with the fixed 12-byte header.
  out[0] = kVersion2;
  out[1] = static_cast<std::uint8_t>(payload_type | (marker ? kMarkerBit : 0));
  base::StoreBigEndian(sequence, out + 2);
  base::StoreBigEndian(timestamp, out + 4);
  base::StoreBigEndian(ssrc, out + 8);
  std::copy(payload.begin(), payload.end(), out + kFixedHeaderBytes);
}

Bytes RtpPacket::Serialize() const {
  Bytes out(serialized_size());
  SerializeInto(out.data());
  return out;
}

RtpPacket WrapRetransmission(RtpPacket original, std::uint32_t rtx_ssrc, std::uint16_t rtx_sequence) {
  Bytes payload;
  Write(payload, original.sequence);
  payload.insert(payload.end(), original.payload.begin(), original.payload.end());
  return {kRtxPayloadType, original.marker, rtx_sequence, original.timestamp, rtx_ssrc, std::move(payload)};
}

std::optional<RtpPacket> UnwrapRetransmission(RtpPacket rtx, std::uint32_t original_ssrc) {
  WireReader in(rtx.payload.data(), rtx.payload.size());
  const auto sequence = in.Read<std::uint16_t>();
  // A payload below two bytes holds no sequence number.
  if (!in.ok()) return std::nullopt;
  rtx.payload.erase(rtx.payload.begin(), rtx.payload.begin() + sizeof sequence);
  // The type is set to VP8 unconditionally, so only retransmissions of VP8 belong here.
  return RtpPacket{kVp8PayloadType,        rtx.marker, sequence, rtx.timestamp, original_ssrc,
                   std::move(rtx.payload), true};
}

}  // namespace taurel
