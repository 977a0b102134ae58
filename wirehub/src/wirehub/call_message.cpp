/*
 * Turns requests and responses into packets of JSON text and back. On the way out, PacketOf() lets
 * WritePack() write straight into the packet's content, behind room left for sealing. On the way
 * in, TakeText() removes that room and takes the content, LoadEnvelope() reads the common members,
 * and the body follows last. Requests are read leniently and responses strictly.
 */
#include "wirehub/call_message.h"

#include <rapidjson/prettywriter.h>

#include <utility>

#include "p2p/idl/json_archive.h"
#include "p2p/idl/json_quote.h"

namespace rapid_json {
namespace {

// The other members, and the header and seal of the frame that the text turns into.
constexpr size_t kEnvelopeBytes = 192;

/// Lets RapidJSON write straight into the packet's text.
struct StringOutput {
  using Ch = char;
  void Put(char c) { text += c; }
  void Flush() {}
  std::string& text;
};

// `json` must be the string that `writer` writes to, because the value is appended behind the
// writer's back. The empty raw value still counts as a value, so the next Key() puts its comma in
// the right place.
template <class Writer>
void WriteText(Writer& writer, std::string& json, const char* name, const std::string& text) {
  writer.Key(name);
  writer.RawValue("", 0, rapidjson::kStringType);  // only the colon
  srlz::AppendQuoted(text.c_str(), json);          // up to the first NUL
}

template <class Writer>
void WriteInteger(Writer& writer, const char* name, int64_t value) {
  writer.Key(name);
  writer.Int64(value);
}

template <class Writer, class Pack>
void WritePack(std::string& json, const Pack& pack) {
  StringOutput output{json};
  Writer writer(output);
  writer.StartObject();
  WriteInteger(writer, "ver", pack.ver);
  WriteInteger(writer, "type", pack.type);
  WriteInteger(writer, "mid", pack.mid);
  WriteText(writer, json, "uri", pack.uri);
  WriteText(writer, json, "body", pack.body);
  // Compares the exact type: a pack deduced as the derived Response would silently lose both error
  // members. ToPacket() avoids that by taking its argument as ResponeMessagePack.
  if constexpr (std::is_same_v<Pack, wirehub::ResponeMessagePack>) {
    WriteInteger(writer, "error_code", pack.error_code);
    WriteText(writer, json, "error_msg", pack.error_msg);
  }
  writer.EndObject();
}

// For a 20-byte uri and a 1000-byte body this reserves 192 + 20 + 1000 + 250 = 1462 bytes beyond
// `out` and `room`. It is an estimate, not a limit: longer text makes the string grow.
template <class Pack>
/// Appends `room` zero bytes and the JSON text, in memory that is allocated once.
void AppendJson(std::string& out, const Pack& pack, bool pretty, size_t room = 0) {
  // Bodies are mostly JSON themselves, in which about every fifth byte is a quote to escape.
  out.reserve(out.size() + room + kEnvelopeBytes + pack.uri.size() + pack.body.size() + pack.body.size() / 4);
  // The room comes first, so that a header can later be filled in without moving the text.
  out.append(room, '\0');
  if (pretty) {
    WritePack<rapidjson::PrettyWriter<StringOutput>>(out, pack);
  } else {
    WritePack<rapidjson::Writer<StringOutput>>(out, pack);
  }
}

}  // namespace

template <class Pack>
void JsonStrFromClass(std::string& out, const Pack& pack, bool pretty) {
  out.clear();
  AppendJson(out, pack, pretty);
}

// The template is defined in this file, so another pack type needs its own line here to link.
template void JsonStrFromClass(std::string&, const wirehub::RequestMessagePack&, bool);
template void JsonStrFromClass(std::string&, const wirehub::ResponeMessagePack&, bool);

}  // namespace rapid_json

namespace wirehub {
namespace {

// Request 0 becomes response 1 and push request 2 becomes push response 3; every other type,
// responses included, gives kMessageTypeUnknown.
int32_t ReplyTypeOf(int32_t type) {
  if (type == kMessageTypeRequest) return kMessageTypeResponse;
  return type == kMessageTypePushRequest ? kMessageTypePushResponse : kMessageTypeUnknown;
}

template <class Pack>
PacketPtr PacketOf(const Pack& pack) {
  auto packet = std::make_shared<ipc_p2p::idl::Packet>("", pack.type);
  // Must equal the number of zero bytes in front of the text, since TakeText() cuts off exactly
  // this many.
  packet->room = ipc_p2p::idl::kSealingRoomBytes;
  rapid_json::AppendJson(packet->content, pack, false, packet->room);
  return packet;
}

/// Packets made here keep room for sealing in front of their text.
std::string TakeText(ipc_p2p::idl::Packet& packet) {
  std::string text = std::move(packet.content);
  text.erase(0, std::exchange(packet.room, 0));
  return text;
}

/// Everything but the body. Returns whether there was a valid id.
bool LoadEnvelope(const srlz::iarchive_rapidjson& root, Message& message) {
  // Only the id decides the result; a member that fails to load before it is passed over, and the
  // type is not checked.
  srlz::serialize_load(root["ver"], message.ver);
  srlz::serialize_load(root["type"], message.type);
  srlz::serialize_load(root["uri"], message.uri);
  return srlz::serialize_load(root["mid"], message.mid);
}

}  // namespace

RequestPtr MakeRequest(int32_t type, std::string uri, std::string body) {
  auto request = std::make_shared<Request>();
  request->type = type;
  request->uri = std::move(uri);
  request->body = std::move(body);
  return request;
}

ResponsePtr MakeResponse(const Request& request, int32_t error_code, std::string error_msg) {
  auto response = std::make_shared<Response>();
  response->type = ReplyTypeOf(request.type);
  // The copied id is what ties the answer to its call. `channel_id` is not copied and stays 0.
  response->mid = request.mid;
  response->uri = request.uri;
  response->error_code = error_code;
  response->error_msg = std::move(error_msg);
  return response;
}

PacketPtr ToPacket(const RequestMessagePack& request) { return PacketOf(request); }

PacketPtr ToPacket(const Request& request) {
  PacketPtr packet = PacketOf(static_cast<const RequestMessagePack&>(request));
  packet->sender = request.caller;
  return packet;
}

PacketPtr ToPacket(const ResponeMessagePack& response) { return PacketOf(response); }

RequestPtr ReadRequest(ipc_p2p::idl::Packet& packet, int32_t channel_id) {
  auto request = std::make_shared<Request>();
  request->channel_id = channel_id;
  std::string text = TakeText(packet);
  if (const auto root = srlz::ParseObject(text)) {
    // The result is ignored on purpose: the caller gets a request even for unreadable text, then
    // with id 0 and an empty uri.
    LoadEnvelope(*root, *request);
    srlz::TakeString((*root)["body"], std::move(text), request->body);
  }
  return request;
}

ResponsePtr ReadResponse(ipc_p2p::idl::Packet& packet, int32_t channel_id) {
  auto response = std::make_shared<Response>();
  response->channel_id = channel_id;
  std::string text = TakeText(packet);
  const auto root = srlz::ParseObject(text);
  if (!root || !LoadEnvelope(*root, *response)) return nullptr;
  const auto& error_code = (*root)["error_code"];
  // A missing error code leaves the default 0, which means success; one that is present but cannot
  // be loaded rejects the response.
  const bool has_error_code = !error_code.name.empty();
  if (has_error_code && !srlz::serialize_load(error_code, response->error_code)) return nullptr;
  srlz::serialize_load((*root)["error_msg"], response->error_msg);
  // Comes last because it gives `text` away, the string that `root` was parsed from.
  srlz::TakeString((*root)["body"], std::move(text), response->body);
  return response;
}

}  // namespace wirehub
