#include "rtcsdk/media_transport_websocket.h"

#include <glog/logging.h>

#include <ctime>

#include "RTCUtils/json_util.h"
#include "rtcsdk/logger.h"
#include "rtcsdk/uuid.h"

namespace OVRTCMediaSdk {
namespace {

constexpr int kMostRegisterFailures = 15;
constexpr int kReconnectLimitMs = 20000;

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

OVRTCMediaTransportWebSocket::OVRTCMediaTransportWebSocket(Json config,
                                                           OVRTCMediaTransportAppCallback* app_callback,
                                                           OVRTCMediaTransportMediaCallback* media_callback)
    : OVRTCMediaTransport(app_callback, media_callback),
      url_(TextMember(config, "rtcserverWsUrl").value_or("")),
      reg_info_(Member(config, "regInfo")),
      socket_(this, "_pelmor_channel_", "") {}

OVRTCMediaTransportWebSocket::~OVRTCMediaTransportWebSocket() {
  // A receiver that is still running may call back, and must find the object whole.
  app_callback_.Exchange(nullptr);
  media_callback_.Exchange(nullptr);
  StopReconnectTimer();
}

void OVRTCMediaTransportWebSocket::Send(std::string message, const char* /*tag*/) {
  if (state_ == kTransportRegistered) socket_.Send(message);
}

void OVRTCMediaTransportWebSocket::Connection() {
  LOG(INFO) << "connecting websocket";
  if (!stopped_) socket_.Connect(url_);
}

void OVRTCMediaTransportWebSocket::DisConnection() {
  LOG(INFO) << "websocket disconnect by user";
  stopped_ = true;
  socket_.DisConnect();
}

void OVRTCMediaTransportWebSocket::RegisterAfterOpen(const Json& reg_info) {
  const Json message = RegisterMessage(Member(reg_info_, "memberUuid"), reg_info);
  LOG(INFO) << "after open, send register message" << DumpForLog(message);
  socket_.Send(Dump(message));
}

Json OVRTCMediaTransportWebSocket::GenerateRegisterMessage() const {
  return RegisterMessage(Member(reg_info_, "memberUuid"), reg_info_);
}

void OVRTCMediaTransportWebSocket::SetState(OVRTCMediaTransportState state) { ReportState(state); }

bool OVRTCMediaTransportWebSocket::ReportState(OVRTCMediaTransportState state) {
  state_ = state;
  LOG(INFO) << "websocket to pelmor state:" << state;
  const auto report = [this, state](auto* receiver) { receiver->OnConnectState(this, state); };
  return app_callback_.Use(report) && media_callback_.Use(report);
}

void OVRTCMediaTransportWebSocket::ReceiveMessage(std::string text) {
  LOG(INFO) << "receive pelmor message:" << MaskSecrets(text);
  std::optional<Json> message = ParseJson(text);
  if (!message) return LogDroppedMessage("not JSON");
  const std::optional<std::string> topic = TextMember(*message, "topic");
  if (!topic) return LogDroppedMessage("no topic");

  if (topic == "media") {
    media_callback_.Use([&](auto* receiver) { receiver->OnReceiveMediaMessage(std::move(*message)); });
  } else if (topic == "ws_meeting") {
    HandleRegistrationAnswer(*message);
  } else {
    app_callback_.Use([&](auto* receiver) { receiver->OnReceiveAppMessage(std::move(*message)); });
  }
}

void OVRTCMediaTransportWebSocket::HandleRegistrationAnswer(const Json& answer) {
  const Json& code = Member(answer, "responseCode");
  if (!code.is_null() && !code.is_number()) return LogDroppedMessage("responseCode is not a number");

  if (code == 200) {
    register_failures_ = 0;
    // The receiver needs the session id in this message before it hears of the new state.
    if (media_callback_.Use([&](auto* receiver) { receiver->OnReceiveMediaMessage(answer); })) {
      ReportState(kTransportRegistered);
    }
    return;
  }

  const int failures = ++register_failures_;
  LOG(ERROR) << "register failed " << failures << " times";
  if (failures != kMostRegisterFailures) return;
  stopped_ = true;
  if (!ReportState(kTransportRegisterFailed)) return;
  const Json info = {{"responseCode", code}, {"responseMsg", Member(answer, "responseMsg")}};
  media_callback_.Use([&](auto* receiver) { receiver->OnRegisterFailed(this, info); });
}

void OVRTCMediaTransportWebSocket::StartReconnectTimer() {
  auto timer = std::make_unique<OVRTCTimer>();
  timer->AsyncWait(kReconnectLimitMs, &OVRTCMediaTransportWebSocket::CheckReconnect, this);
  ReplaceReconnectTimer(std::move(timer));
}

void OVRTCMediaTransportWebSocket::StopReconnectTimer() { ReplaceReconnectTimer(nullptr); }

void OVRTCMediaTransportWebSocket::ReplaceReconnectTimer(std::unique_ptr<OVRTCTimer> timer) {
  std::unique_lock lock(timer_mutex_);
  reconnect_timer_.swap(timer);
  lock.unlock();
  timer.reset();
}

void OVRTCMediaTransportWebSocket::CheckReconnect() {
  LOG(ERROR) << "reconnect timer timeout, reconnect failed.";
  media_callback_.Use([this](auto* receiver) { receiver->OnReconnectedFailed(this, nullptr); });
}

void OVRTCMediaTransportWebSocket::OnFailed() {
  if (!stopped_) state_ = kTransportClosed;
}

}  // namespace OVRTCMediaSdk
