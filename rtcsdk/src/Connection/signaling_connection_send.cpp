#include <glog/logging.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>

#include "RTCUtils/json_util.h"
#include "rtcsdk/logger.h"
#include "rtcsdk/signaling_connection.h"
#include "rtcsdk/uuid.h"

namespace OVRTCMediaSdk {
namespace {

constexpr std::int64_t kResendAgeMs = 5000;
constexpr int kCauseNormalClearing = 16;

std::int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string NewId() { return GenerateSdkUUid::GetInstance()->GetUUid(); }

Json WithJsep(Json body, const char* type, std::string sdp) {
  body = AsObject(std::move(body));
  body["jsep"] = {{"type", type}, {"sdp", std::move(sdp)}};
  return body;
}

Json SubscriptionBody(std::string sdp, const std::vector<std::string>& stream_ids) {
  if (sdp.empty()) return Json::object();
  return WithJsep({{"streams", stream_ids}}, "offer", std::move(sdp));
}

bool IsInfo(const Json& message, const char* info_type) {
  return Member(message, "messageType") == "info" && Member(Member(message, "body"), "type") == info_type;
}

// These say something about the link as it is now, and mean nothing after an outage.
bool IsMomentary(const Json& message) {
  return IsInfo(message, "keepalive") || IsInfo(message, "attach") ||
         Member(message, "messageType") == "hangup";
}

}  // namespace

void OVRTCMediaSignalingConnection::SendInviteMessageWithSDP(std::string sdp) {
  SendRequestWithType("invite", WithJsep(nullptr, "offer", std::move(sdp)));
}

void OVRTCMediaSignalingConnection::SendAnswerMessageWithSDP(std::string sdp) {
  SendRequestWithType("answer", WithJsep(nullptr, "answer", std::move(sdp)));
}

void OVRTCMediaSignalingConnection::SendInfoMessageWithSDP(std::string info_type, Json body) {
  body = AsObject(std::move(body));
  body["type"] = std::move(info_type);
  SendRequestWithType("info", std::move(body));
}

void OVRTCMediaSignalingConnection::SendModifyMessageWithSDP(std::string sdp, Json body) {
  if (!sdp.empty()) body = WithJsep(std::move(body), "offer", std::move(sdp));
  SendRequestWithType("modify", std::move(body));
}

void OVRTCMediaSignalingConnection::SendSubscribeMessageWithSDP(std::string sdp,
                                                                std::vector<std::string> stream_ids) {
  SendRequestWithType("subscribe", SubscriptionBody(std::move(sdp), stream_ids));
}

void OVRTCMediaSignalingConnection::SendUnSubscribeMessageWithSDP(std::string sdp, std::string stream_id) {
  SendRequestWithType("unsubscribe", SubscriptionBody(std::move(sdp), {std::move(stream_id)}));
}

void OVRTCMediaSignalingConnection::SendHangup() {
  // First, or a quick response would be taken for the end of a running session.
  ended_ = true;
  SendRequestWithType("hangup", {{"causeCode", kCauseNormalClearing}, {"cause", "NORMAL_CLEARING"}});
}

Json OVRTCMediaSignalingConnection::GenerateMessage(const std::string& request_id, const std::string& type,
                                                    Json body, bool is_response) const {
  const std::string session_id = SessionId();
  body = AsObject(std::move(body));
  body["sid"] = session_id;
  body["version"] = 2;

  Json message = {{"topic", "media"},
                  {"version", "1.0"},
                  {"messageType", type},
                  {"messageId", NewId()},
                  {"requestId", request_id},
                  {"traceId", trace_id_},
                  {"bornTime", std::time(nullptr)},
                  {"encryptedBody", 0},
                  {"from", {{"clientType", "mediaSDK"}, {"sessionId", session_id}, {"version", "1.0.0"}}},
                  {"to", {{"sessionId", "system"}}},
                  {"body", std::move(body)}};
  if (is_response) message.update({{"response", true}, {"responseCode", 200}, {"responseMsg", ""}});
  if (!biz_header_.is_null()) message["bizHeader"] = biz_header_;
  return message;
}

void OVRTCMediaSignalingConnection::SendRequestWithType(const std::string& type, Json body) {
  if (!transport_) return;
  const std::string request_id = NewId();
  Json message = GenerateMessage(request_id, type, std::move(body), false);

  std::unique_lock lock(mutex_);
  const bool registered = transport_->state() == kTransportRegistered;
  const bool kept_for_later = create_sent_ && (!registered || detached_) && !IsMomentary(message);
  if (!registered && !kept_for_later) return;
  if (kept_for_later) unanswered_.push_back({request_id, MonotonicMs(), message});
  lock.unlock();

  LOG(INFO) << "send message to pelmor, message_type:" << type << ", message:" << DumpForLog(message);
  if (!kept_for_later) SendMsgInternal(request_id, std::move(message), true);
}

void OVRTCMediaSignalingConnection::SendResponseWithType(const std::string& type,
                                                         const std::string& request_id, Json body) {
  SendMsgInternal(request_id, GenerateMessage(request_id, type, std::move(body), true), false);
}

void OVRTCMediaSignalingConnection::SendMsgInternal(const std::string& request_id, Json message, bool cache) {
  // Before sending, or a quick response would find nothing to remove.
  if (cache && !IsInfo(message, "keepalive")) {
    const std::lock_guard lock(mutex_);
    unanswered_.push_back({request_id, MonotonicMs(), message});
  }
  Transmit(std::move(message));
}

void OVRTCMediaSignalingConnection::Transmit(Json message) {
  if (!transport_ || !message.is_object()) return;
  message["bornTime"] = std::time(nullptr);
  transport_->Send(Dump(message), "media");
}

void OVRTCMediaSignalingConnection::RemoveSendMessageFromCacheWithId(const std::string& request_id) {
  const auto is_answered = [&](const SendMsgBody& request) { return request.request_id == request_id; };
  const std::lock_guard lock(mutex_);
  unanswered_.erase(std::remove_if(unanswered_.begin(), unanswered_.end(), is_answered), unanswered_.end());
}

void OVRTCMediaSignalingConnection::CheckRequest() {
  if (!heartbeat_on_) return;
  std::vector<Json> overdue;
  {
    const std::lock_guard lock(mutex_);
    if (detached_) return;
    const std::int64_t now = MonotonicMs();
    for (SendMsgBody& request : unanswered_) {
      if (now - request.send_time < kResendAgeMs) continue;
      request.send_time = now;
      overdue.push_back(request.message);
    }
  }
  for (Json& message : overdue) {
    LOG(INFO) << "resend message:" << MaskSecrets(Dump(message));
    Transmit(std::move(message));
  }
}

// Requests that left just before the outage go again too: at their own resend time they would overtake, and
// undo, the newer ones. Other threads keep adding to the backlog until a pass finds nothing new.
void OVRTCMediaSignalingConnection::Reattach() {
  SendInfoMessageWithSDP("attach", nullptr);
  std::set<std::string> sent;
  for (bool more = true; more;) {
    std::vector<Json> backlog;
    {
      const std::lock_guard lock(mutex_);
      for (SendMsgBody& request : unanswered_) {
        if (IsMomentary(request.message) || !sent.insert(request.request_id).second) continue;
        request.send_time = MonotonicMs();
        backlog.push_back(request.message);
      }
      more = detached_ = !backlog.empty();
    }
    for (Json& message : backlog) Transmit(std::move(message));
  }
}

}  // namespace OVRTCMediaSdk
