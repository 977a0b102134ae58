#include "p2p/idl/handshake_packet.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "p2p/idl/json_archive.h"
#include "p2p/p2p_shell_service.h"

namespace ipc_p2p::idl {
namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;
using Value = srlz::iarchive_rapidjson;

biz::P2PShellService& Shell() { return *biz::P2PShellService::GetInstance(); }

bool HasContent(int type) { return type != kPacketReply; }

void WriteBase64(Writer& writer, const char* name, const std::string& bytes) {
  std::string encoded;
  Shell().Base64Encode(bytes, &encoded);
  writer.Key(name);
  writer.String(encoded.c_str());
}

void WriteMap(Writer& writer, const char* name, const biz::InfoMap& map) {
  writer.Key(name);
  writer.StartObject();
  for (const auto& [key, value] : map) WriteBase64(writer, key.c_str(), value);
  writer.EndObject();
}

bool ReadBase64(const Value& value, std::string* bytes) {
  return value.kind == Value::Kind::kString && Shell().Base64Decode(std::string(value.text), bytes);
}

bool ReadMap(const Value& value, biz::InfoMap* map) {
  for (const Value& member : value.members) {
    if (!ReadBase64(member, &(*map)[std::string(member.name)])) return false;
  }
  return value.kind == Value::Kind::kObject;
}

}  // namespace

Packet MakeHandshakePacket(int type, const biz::HandshankeAuth& auth) {
  rapidjson::StringBuffer text;
  Writer writer(text);
  writer.StartObject();
  WriteBase64(writer, "session_id", auth.session_id);
  writer.Key("from_offer");
  writer.Bool(auth.from_offer);
  WriteMap(writer, "crypto", auth.crypto);
  WriteMap(writer, "extra", auth.extra_info);
  if (HasContent(type)) {
    std::string content;
    Shell().SimpleEncrpt(auth.session_id, auth.session_id, &content);
    writer.Key("content");
    writer.String(content.c_str());
  }
  writer.EndObject();
  return Packet(text.GetString(), type);
}

HandshakeParse ParseHandshakePacket(int type, std::string body, biz::HandshankeAuth* auth) {
  const auto root = srlz::ParseObject(body);
  if (!root || !ReadBase64((*root)["session_id"], &auth->session_id) || auth->session_id.empty() ||
      !srlz::serialize_load((*root)["from_offer"], auth->from_offer) ||
      !ReadMap((*root)["crypto"], &auth->crypto) || !ReadMap((*root)["extra"], &auth->extra_info)) {
    return HandshakeParse::kMalformed;
  }
  if (!HasContent(type)) return HandshakeParse::kOk;

  std::string content;
  std::string plain;
  if (!srlz::serialize_load((*root)["content"], content) ||
      !Shell().SimpleDecrypt(auth->session_id, content, &plain)) {
    return HandshakeParse::kMalformed;
  }
  return plain == auth->session_id ? HandshakeParse::kOk : HandshakeParse::kWrongContent;
}

}  // namespace ipc_p2p::idl
