/*
 * Builds the messages for the signaling server, sends them, and keeps requests until they are
 * answered. The Send methods shape a body and pass it to SendRequestWithType, which has
 * GenerateMessage wrap it and then transmits it or holds it back for the end of an outage. The
 * list `unanswered` is shared under the state's mutex: responses remove entries, CheckRequest
 * resends overdue ones, and Reattach sends the backlog. A resent message keeps its requestId, so
 * whichever answer arrives first settles it.
 */
#include <glog/logging.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <set>

#include "Connection/signaling_state.h"
#include "rtcsdk/logger.h"
#include "rtcsdk/uuid.h"

namespace OVRTCMediaSdk {
namespace {

constexpr std::int64_t kResendAgeMs = 5000;
constexpr int kCauseNormalClearing = 16;

std::int64_t MonotonicMs() {
  using namespace std::chrono;
  // The steady clock keeps request ages right when the system time is changed; bornTime uses the
  // wall clock instead.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string NewId() { return GenerateSdkUUid::GetInstance()->GetUUid(); }

Json WithJsep(Json body, const char* type, std::string sdp) {
  // Callers may pass nullptr for the body, as the invite does, and still get an object to put
  // "jsep" into.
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
  state_->ended = true;
  SendRequestWithType("hangup", {{"causeCode", kCauseNormalClearing}, {"cause", "NORMAL_CLEARING"}});
}

Json OVRTCMediaSignalingConnection::GenerateMessage(const std::string& request_id, const std::string& type,
                                                    Json body, bool is_response) const {
  // Read once, so that body.sid and from.sessionId agree even if a new id arrives meanwhile.
  // SessionId locks the state's mutex, so callers must not hold it.
  const std::string session_id = state_->SessionId();
  body = AsObject(std::move(body));
  body["sid"] = session_id;
  body["version"] = 2;

  Json message = {{"topic", "media"},
                  {"version", "1.0"},
                  {"messageType", type},
                  {"messageId", NewId()},
                  {"requestId", request_id},
                  {"traceId", state_->trace_id},
                  {"bornTime", std::time(nullptr)},
                  {"encryptedBody", 0},
                  {"from", {{"clientType", "mediaSDK"}, {"sessionId", session_id}, {"version", "1.0.0"}}},
                  {"to", {{"sessionId", "system"}}},
                  {"body", std::move(body)}};
  // The code is fixed at 200: it acknowledges that the request arrived and says nothing about how
  // it was carried out.
  if (is_response) message.update({{"response", true}, {"responseCode", 200}, {"responseMsg", ""}});
  if (!state_->biz_header.is_null()) message["bizHeader"] = state_->biz_header;
  return message;
}

void OVRTCMediaSignalingConnection::SendRequestWithType(const std::string& type, Json body) {
  if (!state_->transport) return;
  const std::string request_id = NewId();
  Json message = GenerateMessage(request_id, type, std::move(body), false);

  std::unique_lock lock(state_->mutex);
  const bool registered = state_->transport->state() == kTransportRegistered;
  // With the link registered and attached, a request goes out now. Once a session was opened, a
  // request made while the link is down or Reattach is unfinished joins the backlog. Momentary
  // ones are never held back: the "attach" itself passes while `detached` is still true, and
  // without a registered link they are dropped, as is any request before the session.
  const bool kept_for_later =
      state_->create_sent && (!registered || state_->detached) && !IsMomentary(message);
  if (!registered && !kept_for_later) return;
  // Stored under the same lock that the decision was made under. Reattach clears `detached` under
  // it too, so the request is either seen by its last pass or sent directly below.
  if (kept_for_later) state_->unanswered.push_back({request_id, MonotonicMs(), message});
  lock.unlock();

  LOG(INFO) << "send message to pelmor, message_type:" << type << ", message:" << DumpForLog(message);
  if (!kept_for_later) SendMsgInternal(request_id, std::move(message), true);
}

// HandleRequestMessage passes the whole request as the body, so the server gets it back with sid
// and version set. Nothing answers a response, so it is not cached.
void OVRTCMediaSignalingConnection::SendResponseWithType(const std::string& type,
                                                         const std::string& request_id, Json body) {
  SendMsgInternal(request_id, GenerateMessage(request_id, type, std::move(body), true), false);
}

void OVRTCMediaSignalingConnection::SendMsgInternal(const std::string& request_id, Json message, bool cache) {
  // Before sending, or a quick response would find nothing to remove.
  if (cache && !IsInfo(message, "keepalive")) {
    const std::lock_guard lock(state_->mutex);
    state_->unanswered.push_back({request_id, MonotonicMs(), message});
  }
  state_->Transmit(std::move(message));
}

void OVRTCMediaSignalingConnection::State::Transmit(Json message) {
  if (!transport || !message.is_object()) return;
  // Renewed for each transmission, so a message from the backlog carries the time at which it
  // really leaves.
  message["bornTime"] = std::time(nullptr);
  transport->Send(Dump(message), "media");
}

void OVRTCMediaSignalingConnection::RemoveSendMessageFromCacheWithId(const std::string& request_id) {
  const auto is_answered = [&](const SendMsgBody& request) { return request.request_id == request_id; };
  const std::lock_guard lock(state_->mutex);
  // A second answer to a resent request finds nothing here and changes nothing.
  state_->unanswered.erase(std::remove_if(state_->unanswered.begin(), state_->unanswered.end(), is_answered),
                           state_->unanswered.end());
}

void OVRTCMediaSignalingConnection::CheckRequest() {
  if (!state_->heartbeat_on) return;
  std::vector<Json> overdue;
  {
    const std::lock_guard lock(state_->mutex);
    // During an outage and the reattach that follows, Reattach alone resends, which keeps the
    // requests in order.
    if (state_->detached) return;
    const std::int64_t now = MonotonicMs();
    for (SendMsgBody& request : state_->unanswered) {
      // The check runs every 1000 ms. A request sent at 0 is passed over until its age reaches
      // 5000 ms, then resent and stamped anew, so the next resend is due about 5000 ms later.
      if (now - request.send_time < kResendAgeMs) continue;
      request.send_time = now;
      // Copied under the lock and sent after it, because an answer may remove the entry meanwhile
      // and sending should not hold up other threads.
      overdue.push_back(request.message);
    }
  }
  for (Json& message : overdue) {
    LOG(INFO) << "resend message:" << MaskSecrets(Dump(message));
    state_->Transmit(std::move(message));
  }
}

// Requests that left just before the outage go again too: at their own resend time they would overtake, and
// undo, the newer ones. Other threads keep adding to the backlog until a pass finds nothing new.
void OVRTCMediaSignalingConnection::State::Reattach() {
  self.SendInfoMessageWithSDP("attach", nullptr);
  std::set<std::string> sent;
  for (bool more = true; more;) {
    std::vector<Json> backlog;
    {
      const std::lock_guard lock(mutex);
      for (SendMsgBody& request : unanswered) {
        // `sent` lets each request go out once per reattach, although it stays in the list until
        // it is answered. Without it the loop would find the same entries again and not end.
        if (IsMomentary(request.message) || !sent.insert(request.request_id).second) continue;
        request.send_time = MonotonicMs();
        backlog.push_back(request.message);
      }
      // `detached` is cleared in the same locked step that finds nothing new. If A and B go out in
      // the first pass while C is added, the second pass sends C and the third, finding nothing,
      // lets requests go out directly again.
      more = detached = !backlog.empty();
    }
    for (Json& message : backlog) Transmit(std::move(message));
  }
}

}  // namespace OVRTCMediaSdk
