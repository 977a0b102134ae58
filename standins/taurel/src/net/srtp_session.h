#pragma once

#include <optional>

#include "core/bytes.h"
#include "net/dtls_session.h"
#include "net/srtp/packet_cipher.h"
#include "net/srtp/stream_table.h"

namespace taurel {

/// Encrypts and authenticates RTP and RTCP in place, with AES-128 in counter mode and HMAC-SHA1-80, for any
/// SSRC in either direction. A packet for which a call fails must be dropped; a packet refused on arrival
/// changes nothing, neither its bytes nor the stream's state.
class SrtpSession {
 public:
  explicit SrtpSession(SrtpKeys keys);

  bool ok() const { return sender_ && receiver_; }
  bool Protect(Bytes& packet, bool rtcp);
  bool Unprotect(Bytes& packet, bool rtcp);

 private:
  struct Direction {
    PacketCipher rtp;
    PacketCipher rtcp;
    StreamTable streams;
  };
  static std::optional<Direction> MakeDirection(const Bytes& master, StreamTable::WhenFull when_full);

  bool ProtectRtp(Bytes& packet);
  bool UnprotectRtp(Bytes& packet);
  bool ProtectRtcp(Bytes& packet);
  bool UnprotectRtcp(Bytes& packet);

  std::optional<Direction> sender_;
  std::optional<Direction> receiver_;
};

}  // namespace taurel
