#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "p2p/idl/packet.h"

namespace wirehub {

constexpr int32_t kMessageTypeRequest = 0;
constexpr int32_t kMessageTypeResponse = 1;
constexpr int32_t kMessageTypePushRequest = 2;
constexpr int32_t kMessageTypePushResponse = 3;
constexpr int32_t kMessageTypeUnknown = 1000;

constexpr char kNoConnectionText[] = "no connection";
constexpr char kServiceNotFoundText[] = "service not found";
constexpr char kStoppedText[] = "stopped";
constexpr char kQueueFullText[] = "queue full";

/// The channel id of a response that was made up locally.
constexpr int32_t kNoChannel = -1;

struct Message {
  int32_t ver = 1;
  int32_t type = kMessageTypeRequest;
  int64_t mid = 0;
  std::string uri;
  std::string body;
};

struct RequestMessagePack : Message {};

struct ResponeMessagePack : Message {
  ResponeMessagePack() { type = kMessageTypeResponse; }

  int32_t error_code = 0;
  std::string error_msg;
};

/// `channel_id` is where the message arrived or was last sent; it does not travel.
struct Request : RequestMessagePack {
  int32_t channel_id = 0;
  /// Live while the call waits for its answer; its frame, if still unwritten, is dropped after.
  std::weak_ptr<const void> caller;
};

struct Response : ResponeMessagePack {
  int32_t channel_id = 0;
};

using RequestPtr = std::shared_ptr<Request>;
using ResponsePtr = std::shared_ptr<Response>;
using PacketPtr = std::shared_ptr<ipc_p2p::idl::Packet>;

RequestPtr MakeRequest(int32_t type, std::string uri, std::string body);
/// An answer to `request`, without a body.
ResponsePtr MakeResponse(const Request& request, int32_t error_code, std::string error_msg);

PacketPtr ToPacket(const RequestMessagePack& request);
/// Also hands on the caller, so that a call that ended takes its frame back.
PacketPtr ToPacket(const Request& request);
PacketPtr ToPacket(const ResponeMessagePack& response);

/// Both use up the packet's content. A request keeps the default of whatever cannot be read.
RequestPtr ReadRequest(ipc_p2p::idl::Packet& packet, int32_t channel_id);
/// Null when the id or the error code cannot be read: a guess would complete some call wrongly.
ResponsePtr ReadResponse(ipc_p2p::idl::Packet& packet, int32_t channel_id);

}  // namespace wirehub

namespace rapid_json {

/// Replaces `out` with the JSON text of a RequestMessagePack or a ResponeMessagePack.
template <class Pack>
void JsonStrFromClass(std::string& out, const Pack& pack, bool pretty);

}  // namespace rapid_json
