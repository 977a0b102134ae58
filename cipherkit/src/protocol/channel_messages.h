// The device's end of a version-2 message that travels under AK.
#pragma once

#include "protocol/key_wrapping.h"
#include "protocol/versions.h"

namespace cipherkit {

// Borrows what a request needs for the length of one call; ak stays in protected form until
// WriteRequest opens it.
struct ChannelUse {
  const device_record& device;
  const uint8_t* request_number;
  const uint8_t* channel_version;
  const protected_key& ak;
};

/// Writes the head, the channel flag, the pieces and the MAC.
inline int WriteRequest(MessageType type, const ChannelUse& channel, std::initializer_list<Piece> pieces,
                        uint8_t* out, uint32_t* out_len) {
  // Summed in 64 bits, because two pieces near 4 GiB would wrap a 32-bit total and slip under the
  // limit.
  uint64_t size = sizeof(RequestStart<V2>) + kMacSize;
  for (const Piece& piece : pieces) size += piece.size;
  if (size > kMaxMessageSize) return kErrBadLength;
  // Opened before the writer starts, so a damaged stored key is reported with out still untouched.
  const ClearKey ak(channel.device, channel.ak);
  if (!ak) return kErrCrcMismatch;

  MessageWriter<V2> writer(type, out, out_len);
  V2::FillFlag(channel.device, channel.channel_version, channel.request_number,
               writer.Add<RequestStart<V2>>().flag);
  for (const Piece& piece : pieces) writer.Put(piece);
  writer.FinishWithMac(ak.bytes());
  return 0;
}

inline int CheckAnswerMac(const device_record& device, const protected_key& protected_ak, Piece answer) {
  const ClearKey ak(device, protected_ak);
  // Separates a damaged stored key from an answer whose MAC does not match.
  if (!ak) return kErrCrcMismatch;
  return EndsWithMac(answer.data, answer.size, ak.bytes()) ? kOk : kErrMacMismatch;
}

}  // namespace cipherkit
