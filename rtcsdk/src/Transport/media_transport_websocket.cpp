/*
 * Carries JSON signalling over a WebSocket and keeps track of the registration on top of it.
 * Connection opens the socket, whose thread then calls SetState and ReceiveMessage.
 * RegisterAfterOpen sends the register message, and the answer, known by its topic, either makes
 * the transport registered or counts as a failure. Send passes messages on only while registered.
 * Receivers may delete the transport during a call, so the code checks what Use returns before it
 * touches the object again.
 */
#include "rtcsdk/media_transport_websocket.h"

#include <glog/logging.h>

#include <atomic>
#include <ctime>
#include <mutex>

#include "RTCUtils/json_util.h"
#include "rtcsdk/logger.h"
#include "rtcsdk/timer.h"
#include "rtcsdk/uuid.h"

namespace OVRTCMediaSdk {
namespace {

constexpr int kMostRegisterFailures = 15;
constexpr int kReconnectLimitMs = 20000;

// Both times carry the same clock reading, while the two ids are requested separately.
Json RegisterMessage(const Json& member_uuid, const Json& body) {
  const std::string now = std::to_string(std::time(nullptr));
  return {{"topic", "ws_meeting"},
          {"messageType", "register"},
          {"messageId", GenerateSdkUUid::GetInstance()->GetUUid()},
          {"requestId", GenerateSdkUUid::GetInstance()->GetUUid()},
          {"bornTime", now},
          {"arriveTime", now},
          {"from", {{"sessionId", member_uuid}}},
          {"to", {{"sessionId", "system"}}},
          {"body", body}};
}

}  // namespace

struct OVRTCMediaTransportWebSocket::Impl {
  Impl(OVRTCMediaTransportWebSocket& self, std::string url, Json reg_info)
      : self(self), url(std::move(url)), reg_info(std::move(reg_info)) {}

  // False when a receiver deleted the transport.
  bool ReportState(OVRTCMediaTransportState state);
  void HandleRegistrationAnswer(const Json& answer);
  void ReplaceReconnectTimer(std::unique_ptr<OVRTCTimer> timer);

  OVRTCMediaTransportWebSocket& self;
  const std::string url;
  const Json reg_info;
  // Set by DisConnection and by the last tolerated registration failure. It is not cleared again,
  // so Connection() does nothing but log from then on.
  std::atomic<bool> stopped{false};
  std::atomic<int> register_failures{0};
  std::mutex timer_mutex;  // Guards reconnect_timer.
  std::unique_ptr<OVRTCTimer> reconnect_timer;
  std::unique_ptr<WebSocketPrivate> socket;
};

OVRTCMediaTransportWebSocket::OVRTCMediaTransportWebSocket(Json config,
                                                           OVRTCMediaTransportAppCallback* app_callback,
                                                           OVRTCMediaTransportMediaCallback* media_callback)
    : OVRTCMediaTransport(app_callback, media_callback),
      impl_(std::make_unique<Impl>(*this, TextMember(config, "rtcserverWsUrl").value_or(""),
                                   Member(config, "regInfo"))) {
  // Created once impl_ is in place, because the socket's callbacks reach through it.
  impl_->socket = std::make_unique<WebSocketPrivate>(this, "_pelmor_channel_", "");
}

OVRTCMediaTransportWebSocket::~OVRTCMediaTransportWebSocket() {
  // A receiver that is still running may call back, and must find the object whole.
  app_callback_.Exchange(nullptr);
  media_callback_.Exchange(nullptr);
  // The timer calls CheckReconnect on a plain `this`, so it has to go before the object does.
  StopReconnectTimer();
  // Its thread may report until it has left, and finds everything else still there.
  impl_->socket.reset();
}

void OVRTCMediaTransportWebSocket::Send(std::string message, const char* /*tag*/) {
  // Messages sent before the registration are dropped without a log line.
  if (state_ == kTransportRegistered) impl_->socket->Send(message);
}

void OVRTCMediaTransportWebSocket::Connection() {
  LOG(INFO) << "connecting websocket";
  if (!impl_->stopped) impl_->socket->Connect(impl_->url);
}

void OVRTCMediaTransportWebSocket::DisConnection() {
  LOG(INFO) << "websocket disconnect by user";
  impl_->stopped = true;
  impl_->socket->DisConnect();
}

void OVRTCMediaTransportWebSocket::RegisterAfterOpen(const Json& reg_info) {
  const Json message = RegisterMessage(Member(impl_->reg_info, "memberUuid"), reg_info);
  LOG(INFO) << "after open, send register message" << DumpForLog(message);
  // Goes directly to the socket, since Send() would drop the message while the transport is not
  // yet registered.
  impl_->socket->Send(Dump(message));
}

// Uses the whole stored regInfo as the body, where RegisterAfterOpen takes the body from its
// caller, and only returns the message.
Json OVRTCMediaTransportWebSocket::GenerateRegisterMessage() const {
  return RegisterMessage(Member(impl_->reg_info, "memberUuid"), impl_->reg_info);
}

void OVRTCMediaTransportWebSocket::SetState(OVRTCMediaTransportState state) { impl_->ReportState(state); }

bool OVRTCMediaTransportWebSocket::Impl::ReportState(OVRTCMediaTransportState state) {
  // Stored before the receivers hear of it, so that one told of kTransportRegistered can call
  // Send() at once.
  self.state_ = state;
  LOG(INFO) << "websocket to pelmor state:" << state;
  const auto report = [this, state](auto* receiver) { receiver->OnConnectState(&self, state); };
  // When the first call returns false, the transport is gone, and && keeps the second from
  // touching it.
  return self.app_callback_.Use(report) && self.media_callback_.Use(report);
}

void OVRTCMediaTransportWebSocket::ReceiveMessage(std::string text) {
  LOG(INFO) << "receive pelmor message:" << MaskSecrets(text);
  std::optional<Json> message = ParseJson(text);
  if (!message) return LogDroppedMessage("not JSON");
  const std::optional<std::string> topic = TextMember(*message, "topic");
  if (!topic) return LogDroppedMessage("no topic");

  // In each branch the receiver call comes last, because it may take the JSON over or delete the
  // transport.
  if (topic == "media") {
    media_callback_.Use([&](auto* receiver) { receiver->OnReceiveMediaMessage(std::move(*message)); });
  } else if (topic == "ws_meeting") {
    impl_->HandleRegistrationAnswer(*message);
  } else {
    app_callback_.Use([&](auto* receiver) { receiver->OnReceiveAppMessage(std::move(*message)); });
  }
}

void OVRTCMediaTransportWebSocket::Impl::HandleRegistrationAnswer(const Json& answer) {
  const Json& code = Member(answer, "responseCode");
  // A null code passes this check and counts as a failure below, since it is not 200. A text such
  // as "200" is dropped and not counted.
  if (!code.is_null() && !code.is_number()) return LogDroppedMessage("responseCode is not a number");

  if (code == 200) {
    register_failures = 0;
    // The receiver needs the session id in this message before it hears of the new state.
    if (self.media_callback_.Use([&](auto* receiver) { receiver->OnReceiveMediaMessage(answer); })) {
      ReportState(kTransportRegistered);
    }
    return;
  }

  const int failures = ++register_failures;
  LOG(ERROR) << "register failed " << failures << " times";
  // Only the fifteenth failure since the last success goes on. Failures 1 to 14 return here, and
  // so do 16 and later, so the failed state is not reported again.
  if (failures != kMostRegisterFailures) return;
  // Set before the report, so that a receiver which answers it with Connection() does not start
  // over.
  stopped = true;
  if (!ReportState(kTransportRegisterFailed)) return;
  const Json info = {{"responseCode", code}, {"responseMsg", Member(answer, "responseMsg")}};
  self.media_callback_.Use([&](auto* receiver) { receiver->OnRegisterFailed(&self, info); });
}

// A call while a timer is running replaces it, and the 20 seconds start anew.
void OVRTCMediaTransportWebSocket::StartReconnectTimer() {
  auto timer = std::make_unique<OVRTCTimer>();
  timer->AsyncWait(kReconnectLimitMs, &OVRTCMediaTransportWebSocket::CheckReconnect, this);
  impl_->ReplaceReconnectTimer(std::move(timer));
}

void OVRTCMediaTransportWebSocket::StopReconnectTimer() { impl_->ReplaceReconnectTimer(nullptr); }

void OVRTCMediaTransportWebSocket::Impl::ReplaceReconnectTimer(std::unique_ptr<OVRTCTimer> timer) {
  std::unique_lock lock(timer_mutex);
  reconnect_timer.swap(timer);
  lock.unlock();
  // This is the old timer after the swap. It is destroyed without the lock, so that its callback
  // could still start or stop a timer meanwhile without blocking on the mutex.
  timer.reset();
}

void OVRTCMediaTransportWebSocket::CheckReconnect() {
  LOG(ERROR) << "reconnect timer timeout, reconnect failed.";
  media_callback_.Use([this](auto* receiver) { receiver->OnReconnectedFailed(this, nullptr); });
}

void OVRTCMediaTransportWebSocket::OnFailed() {
  // After a stop the state stays as it is, so kTransportRegisterFailed, for example, is not
  // overwritten. No receiver is told of this change.
  if (!impl_->stopped) state_ = kTransportClosed;
}

}  // namespace OVRTCMediaSdk
