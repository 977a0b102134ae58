#include "wirehub/call_message.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "p2p/idl/json_archive.h"

namespace rapid_json {
namespace {

template <class Writer>
void WriteText(Writer& writer, const char* name, const std::string& text) {
  writer.Key(name);
  writer.String(text.c_str());  // up to the first NUL
}

template <class Writer>
void WriteInteger(Writer& writer, const char* name, int64_t value) {
  writer.Key(name);
  writer.Int64(value);
}

template <class Writer, class Pack>
void WritePack(Writer writer, const Pack& pack) {
  writer.StartObject();
  WriteInteger(writer, "ver", pack.ver);
  WriteInteger(writer, "type", pack.type);
  WriteInteger(writer, "mid", pack.mid);
  WriteText(writer, "uri", pack.uri);
  WriteText(writer, "body", pack.body);
  if constexpr (std::is_same_v<Pack, wirehub::ResponeMessagePack>) {
    WriteInteger(writer, "error_code", pack.error_code);
    WriteText(writer, "error_msg", pack.error_msg);
  }
  writer.EndObject();
}

}  // namespace

template <class Pack>
void JsonStrFromClass(std::string& out, const Pack& pack, bool pretty) {
  rapidjson::StringBuffer text;
  if (pretty) {
    WritePack(rapidjson::PrettyWriter<rapidjson::StringBuffer>(text), pack);
  } else {
    WritePack(rapidjson::Writer<rapidjson::StringBuffer>(text), pack);
  }
  out.assign(text.GetString(), text.GetSize());
}

template void JsonStrFromClass(std::string&, const wirehub::RequestMessagePack&, bool);
template void JsonStrFromClass(std::string&, const wirehub::ResponeMessagePack&, bool);

}  // namespace rapid_json

namespace wirehub {
namespace {

int32_t ReplyTypeOf(int32_t type) {
  if (type == kMessageTypeRequest) return kMessageTypeResponse;
  return type == kMessageTypePushRequest ? kMessageTypePushResponse : kMessageTypeUnknown;
}

template <class Pack>
PacketPtr PacketOf(const Pack& pack) {
  auto packet = std::make_shared<ipc_p2p::idl::Packet>("", pack.type);
  rapid_json::JsonStrFromClass(packet->content, pack, false);
  return packet;
}

/// Returns whether there was a valid id.
bool LoadMessage(const srlz::iarchive_rapidjson& root, Message& message) {
  srlz::serialize_load(root["ver"], message.ver);
  srlz::serialize_load(root["type"], message.type);
  srlz::serialize_load(root["uri"], message.uri);
  srlz::serialize_load(root["body"], message.body);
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
  response->mid = request.mid;
  response->uri = request.uri;
  response->error_code = error_code;
  response->error_msg = std::move(error_msg);
  return response;
}

PacketPtr ToPacket(const RequestMessagePack& request) { return PacketOf(request); }

PacketPtr ToPacket(const ResponeMessagePack& response) { return PacketOf(response); }

RequestPtr ReadRequest(ipc_p2p::idl::Packet& packet, int32_t channel_id) {
  auto request = std::make_shared<Request>();
  request->channel_id = channel_id;
  std::string text = std::move(packet.content);
  if (const auto root = srlz::ParseObject(text)) LoadMessage(*root, *request);
  return request;
}

ResponsePtr ReadResponse(ipc_p2p::idl::Packet& packet, int32_t channel_id) {
  auto response = std::make_shared<Response>();
  response->channel_id = channel_id;
  std::string text = std::move(packet.content);
  const auto root = srlz::ParseObject(text);
  if (!root || !LoadMessage(*root, *response)) return nullptr;
  const auto& error_code = (*root)["error_code"];
  const bool has_error_code = !error_code.name.empty();
  if (has_error_code && !srlz::serialize_load(error_code, response->error_code)) return nullptr;
  srlz::serialize_load((*root)["error_msg"], response->error_msg);
  return response;
}

}  // namespace wirehub
