#pragma once

#include <optional>

#include "core/bytes.h"
#include "net/srtp/packet_cipher.h"

namespace taurel {

/// The session keys of both kinds of packet in one direction.
struct DirectionKeys {
  SessionKeys rtp;
  SessionKeys rtcp;
};

/// From a master key and salt (16 and 14 bytes, in that order), with a key derivation rate of zero: each
/// session key is derived once for the life of the master key. Nothing when the size is wrong.
std::optional<DirectionKeys> DeriveSessionKeys(const Bytes& master);

}  // namespace taurel
