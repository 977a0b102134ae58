/*
 * Puts the common frame around each message to the meeting server. The three public methods all go
 * through Wrap() and differ in the sender fields and in the token, which goes into the body of the
 * register and keep-alive messages but is not added to API messages.
 */
#include "SignalChannel/signal_envelope.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "Utils/sdk_constants.h"
#include "rtcsdk/uuid.h"

using nlohmann::json;

namespace {

constexpr char kSdkVersion[] = "1.3.2";

json Wrap(const std::string& topic, const std::string& messageType, const json& from, const json& body) {
  // Read once, so that both times in the message are equal.
  const std::time_t now = std::time(nullptr);
  // The server's answer repeats the requestId, by which the channel finds the request to remove
  // from its cache.
  return {{"requestId", GenerateSdkUUid::GetInstance()->GetUUid()},
          {"messageId", GenerateSdkUUid::GetInstance()->GetUUid()},
          {"topic", topic},
          {"messageType", messageType},
          {"bornTime", now},
          {"arriveTime", now},
          {"from", from},
          {"to", {{"sessionId", "system"}}},
          {"body", body}};
}

}  // namespace

json OVSignalEnvelope::GenerateApiMessage(const std::string& topic, const std::string& messageType,
                                          const json& body) const {
  // The server knows every desktop client as "windows_pc".
  return Wrap(topic, messageType,
              {{"sessionId", member_uuid}, {"sdkType", "windows_pc"}, {"version", kSdkVersion}}, body);
}

json OVSignalEnvelope::MakeRegister() const {
  return Wrap(OVSDKApiChannelTopicWS, "register_getconfig", {{"sessionId", member_uuid}}, {{"token", token}});
}

json OVSignalEnvelope::MakeKeepAlive() const {
  json message = Wrap(OVSDKApiChannelTopicMedia, "info",
                      {{"clientType", "mediaSDK"}, {"sessionId", member_uuid}, {"version", kSdkVersion}},
                      {{"token", token}, {"type", "keepalive"}, {"version", "1"}});
  // These keys join the frame at the top level; this "version" is separate from those in "from"
  // and "body".
  message.update(json{{"traceId", trace_id}, {"version", "1.0"}, {"encryptedBody", 0}});
  return message;
}
