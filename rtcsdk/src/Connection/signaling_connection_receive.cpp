/*
 * Sorts incoming signaling messages and turns them into calls on the connection's callback.
 * OnReceiveMediaMessage divides them by `response`: answers to our own requests go to
 * HandleResponseMessage, which takes the request out of the resend cache, and the server's
 * requests go to HandleRequestMessage, which answers before it acts. Error codes and hangups set
 * `ended`, after which further messages are ignored. Messages that lack a needed field are logged
 * and dropped.
 */
#include <glog/logging.h>

#include <algorithm>
#include <iterator>

#include "Connection/signaling_state.h"
#include "rtcsdk/compressed_sdp.h"

namespace OVRTCMediaSdk {
namespace {

using Callback = OVRTCMediaSignalingConnectionCallback;

constexpr int kSuccess = 200;

// TypeNamed casts an index of kMessageTypes to this enum, so both lists must keep the same order.
// "answer" sits at index 2 and kAnswer is 2; a name that is not listed gives kUnknown.
enum MessageType {
  kUnknown = -1,
  kCreate,
  kInvite,
  kAnswer,
  kHangup,
  kSubscribe,
  kUnsubscribe,
  kInfo,
  kModify
};
constexpr std::string_view kMessageTypes[] = {"create",    "invite",      "answer", "hangup",
                                              "subscribe", "unsubscribe", "info",   "modify"};

struct Notice {
  std::string_view info_type;
  void (Callback::*receive)(Json);
};

// HandleRequestInfoMessage looks up body.type here, so a further notice of this form needs just a
// row and a callback method that takes the message. A type without a row is ignored.
constexpr Notice kNotices[] = {
    {"netGrade", &Callback::OnNetGrade},
    {"netWeak", &Callback::OnNetWeak},
    {"closeVideo", &Callback::OnCloseVideo},
    {"openVideo", &Callback::OnOpenVideo},
};

MessageType TypeNamed(std::string_view name) {
  const auto* found = std::find(std::begin(kMessageTypes), std::end(kMessageTypes), name);
  return found == std::end(kMessageTypes) ? kUnknown : static_cast<MessageType>(found - kMessageTypes);
}

struct Description {
  std::string sdp;
  std::string type;
};

// Empty for a message without "jsep"; nothing when it has one that cannot be read.
std::optional<Description> DescriptionIn(const Json& message) {
  const Json& jsep = Member(Member(message, "body"), "jsep");
  if (jsep.is_null()) return Description{};
  const std::optional<std::string> type = TextMember(jsep, "type");
  std::string sdp = zv_sdpGetDecodedString(jsep);
  // An empty decoded text is accepted only if the "sdp" member is itself an empty text. If the
  // member is missing or could not be decoded, the whole description counts as unreadable.
  if (!type || (sdp.empty() && Member(jsep, "sdp") != "")) return std::nullopt;
  return Description{std::move(sdp), *type};
}

}  // namespace

void OVRTCMediaSignalingConnection::OnReceiveMediaMessage(Json message) {
  if (state_->ended) return;
  const Json& response = Member(message, "response");
  if (response.is_null()) return HandleRequestMessage(message);
  if (!response.is_boolean()) return LogDroppedMessage("response is not a boolean");
  if (response.get<bool>()) return HandleResponseMessage(message);
  // A request may carry an error code too. It ends the session but is still answered and handled
  // below; a missing code counts as 200.
  if (IntMember(message, "responseCode").value_or(kSuccess) != kSuccess) state_->ended = true;
  HandleRequestMessage(message);
}

// A response that cannot be read leaves its request in the cache, so the resend asks for a better one.
void OVRTCMediaSignalingConnection::HandleResponseMessage(const Json& message) {
  const std::optional<int> code = IntMember(message, "responseCode");
  const std::optional<std::string> request_id = TextMember(message, "requestId");
  if (!code || !request_id) return LogDroppedMessage("a response needs responseCode and requestId");
  if (code != kSuccess) {
    state_->ended = true;
    // A refused request must not be sent again, so it leaves the cache before the callback runs.
    RemoveSendMessageFromCacheWithId(*request_id);
    state_->Notify(&Callback::GetSingalResponseError, message);
    return;
  }
  // The transport sent the registration itself, so there is no cached request to remove and no
  // messageType to look at.
  if (Member(message, "topic") == "ws_meeting") return state_->HandleRegistrationAnswer(message);

  const std::optional<std::string> type_name = TextMember(message, "messageType");
  const std::optional<Description> description = DescriptionIn(message);
  if (!type_name || !description) return LogDroppedMessage("unreadable messageType or jsep");
  RemoveSendMessageFromCacheWithId(*request_id);

  const MessageType type = TypeNamed(*type_name);
  LOG(INFO) << "messageType:" << *type_name << ", iType:" << type;
  switch (type) {
    case kCreate:
      // A resent request is answered twice, and the user would publish a second stream.
      if (state_->create_answered.exchange(true)) return;
      LOG(INFO) << "connect to pelmor success by response message";
      state_->Notify(&Callback::ConnectSignaling, true);
      return;
    case kSubscribe:
    case kUnsubscribe:
      LOG(INFO) << *type_name << " stream,stream id:" << Dump(Member(Member(message, "body"), "streams"));
      [[fallthrough]];
    case kInvite:
    case kModify:
      // A plain acknowledgement has no "jsep" and so an empty sdp, and the callback is not
      // bothered with it.
      if (!description->sdp.empty())
        state_->Notify(&Callback::GetRemoteSdp, description->sdp, description->type, message);
      return;
    case kAnswer:
      if (!description->sdp.empty()) state_->Notify(&Callback::AnswerSignaling, description->sdp, true);
      return;
    case kHangup:
      state_->ended = true;
      // The last argument tells the two hangups apart: false for a response, true in
      // HandleRequestMessage, where the server asks for it.
      state_->Notify(&Callback::HangupSignaling, message, false);
      return;
    case kInfo:
    case kUnknown:
      return;
  }
}

void OVRTCMediaSignalingConnection::State::HandleRegistrationAnswer(const Json& message) {
  const std::optional<std::string> sid = TextMember(Member(message, "body"), "sid");
  if (!sid) return LogDroppedMessage("a registration answer needs body.sid");
  {
    // The lock ends before the callback is notified. A callback that sends a request gets to
    // SessionId, which takes the same mutex.
    const std::lock_guard lock(mutex);
    session_id = *sid;
  }
  Notify(&Callback::GetMediaSessionId, *sid);
}

void OVRTCMediaSignalingConnection::HandleRequestMessage(const Json& message) {
  const std::optional<std::string> request_id = TextMember(message, "requestId");
  // A missing requestId is tolerated and answered with an empty one. One of another type cannot be
  // echoed, so that message is dropped without an answer.
  if (!request_id && message.contains("requestId")) return LogDroppedMessage("requestId is not a text");
  const std::string type_name = TextMember(message, "messageType").value_or("");
  // The answer leaves first, because a callback may delete this object.
  SendResponseWithType(type_name, request_id.value_or(""), message);

  const MessageType type = TypeNamed(type_name);
  if (type == kInfo) {
    HandleRequestInfoMessage(message);
  } else if (type == kHangup) {
    state_->ended = true;
    state_->Notify(&Callback::HangupSignaling, message, true);
  } else if ((type == kInvite || type == kAnswer) && message.contains("body")) {
    const std::optional<Description> description = DescriptionIn(message);
    // DescriptionIn returns an empty type for a message without "jsep". In a response that is
    // normal, but an invite or answer from the server is of no use without it.
    if (!description || description->type.empty()) return LogDroppedMessage("unreadable jsep");
    if (type == kInvite) {
      state_->Notify(&Callback::GetRemoteSdp, description->sdp, description->type, message);
    } else {
      // The flag is true only for the type "answer"; any other type passes its sdp on with false.
      state_->Notify(&Callback::AnswerSignaling, description->sdp, description->type == "answer");
    }
  }
}

void OVRTCMediaSignalingConnection::HandleRequestInfoMessage(const Json& message) {
  const std::optional<std::string> type = TextMember(Member(message, "body"), "type");
  if (!type) return LogDroppedMessage("an info request needs body.type");

  if (type == "iceReady") {
    LOG(INFO) << "ice ready";
  } else if (type == "newStream" || type == "removeStream") {
    state_->Notify(&Callback::GetStreamChange, message, type == "newStream");
  } else {
    for (const Notice& notice : kNotices) {
      if (notice.info_type == *type) state_->Notify(notice.receive, message);
    }
  }
}

}  // namespace OVRTCMediaSdk
