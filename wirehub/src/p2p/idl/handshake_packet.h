#pragma once

#include <string>

#include "p2p/idl/packet.h"

namespace ipc_p2p::biz {

/// What one handshake packet says.
struct HandshankeAuth {
  std::string session_id;
  bool from_offer = false;
  InfoMap crypto;
  InfoMap extra_info;
};

}  // namespace ipc_p2p::biz

namespace ipc_p2p::idl {

constexpr int kPacketHello = 2001;
constexpr int kPacketReply = 2002;
constexpr int kPacketConfirm = 2003;
constexpr uint32_t kMaxHandshakeBytes = 65536;

enum class HandshakeParse { kOk, kMalformed, kWrongContent };

Packet MakeHandshakePacket(int type, const biz::HandshankeAuth& auth);
HandshakeParse ParseHandshakePacket(int type, std::string body, biz::HandshankeAuth* auth);

}  // namespace ipc_p2p::idl
