#include "rtcsdk/signaling_connection.h"

#include <glog/logging.h>

#include "RTCUtils/json_util.h"

namespace OVRTCMediaSdk {
namespace {

using Callback = OVRTCMediaSignalingConnectionCallback;

constexpr int kHeartbeatPeriodMs = 30000;
constexpr int kRequestCheckPeriodMs = 1000;
constexpr int kTransportCheckDelayMs = 5000;
constexpr int kReconnectPauseMs = 2000;

constexpr int kCauseRegistrationGivenUp = 10001;
constexpr int kCauseReconnectTimedOut = 10002;

}  // namespace

OVRTCMediaSignalingConnection::OVRTCMediaSignalingConnection(OVRTCMediaTransport* transport, bool send_create,
                                                             Json reg_info, Json biz_info, Json biz_header,
                                                             Callback* callback)
    : transport_(transport),
      send_create_(send_create),
      reg_info_(std::move(reg_info)),
      biz_info_(std::move(biz_info)),
      biz_header_(std::move(biz_header)),
      trace_id_(TextMember(biz_info_, "traceId").value_or("")),
      callback_(callback) {
  if (transport_) transport_->SetMediaCallback(this);
}

OVRTCMediaSignalingConnection::~OVRTCMediaSignalingConnection() {
  stopped_.Set();
  callback_.Exchange(nullptr);
  if (transport_) transport_->SetMediaCallback(nullptr);
  StopHeartBeat();
  StopCheckRequestTimer();
  ReplaceTimer(transport_timer_, nullptr);
}

void OVRTCMediaSignalingConnection::Connect() {
  LOG(INFO) << "connecting to pelmor";
  if (!transport_) return;
  const OVRTCMediaTransportState state = transport_->state();
  if (state == kTransportNeverConnected) {
    transport_->Connection();
  } else if (state == kTransportRegistered && !create_sent_) {
    InitCreateRequest();
  }
}

void OVRTCMediaSignalingConnection::DisConnect() {
  stopped_.Set();
  if (transport_) {
    LOG(INFO) << " signalDisConnect";
    transport_->DisConnection();
  }
  StopHeartBeat();
  StopCheckRequestTimer();
}

void OVRTCMediaSignalingConnection::OnConnectState(OVRTCMediaTransport* /*transport*/,
                                                   OVRTCMediaTransportState state) {
  if (ended_ || !transport_) return;
  if (state != kTransportRegistered) {
    const std::lock_guard lock(mutex_);
    detached_ = create_sent_;
  }
  switch (state) {
    case kTransportOpened:
      return OnOpened();
    case kTransportRegistered:
      return OnRegistered();
    case kTransportClosed:
      LOG(INFO) << "ws connect state is close, reconnect or not.";
      return OnLost(false);
    case kTransportFailed:
      return OnLost(true);
    case kTransportRegisterFailed:
      ended_ = true;
      Notify(&Callback::OnGetSignalStateToRlx,
             Json{{"errCode", "511"}, {"errMsg", "Pelmor Ws Register Failed"}});
      return;
    case kTransportNeverConnected:
      return;
  }
}

void OVRTCMediaSignalingConnection::OnOpened() {
  StopTransportCheckTimer();
  if (!Notify(&Callback::OnGetSignalChannelOpenState, true)) return;
  Json reg_info = reg_info_;
  if (const std::string session_id = SessionId(); !session_id.empty()) {
    reg_info = AsObject(std::move(reg_info));
    reg_info["sid"] = session_id;
  }
  transport_->RegisterAfterOpen(reg_info);
}

void OVRTCMediaSignalingConnection::OnRegistered() {
  if (create_sent_) {
    Reattach();
  } else {
    StartHeartBeat();
    if (!OpenSession()) return;
  }
  Notify(&Callback::OnGetSignalStateToRlx, Json{{"desc", "PelmorWsRegisteredSuccess"}});
}

void OVRTCMediaSignalingConnection::OnLost(bool failed) {
  if (stopped_.Wait(kReconnectPauseMs)) return;
  transport_->Connection();
  if (!failed || !heartbeat_on_ || outage_reported_) return;
  StartTransportCheckTimer();
  Notify(&Callback::OnGetSignalStateToRlx, Json{{"errCode", "307"}, {"errMsg", "Pelmor Ws Closed"}});
}

void OVRTCMediaSignalingConnection::InitCreateRequest() { OpenSession(); }

bool OVRTCMediaSignalingConnection::OpenSession() {
  create_sent_ = true;
  StartCheckRequestTimer();
  if (!send_create_) {
    LOG(INFO) << "connect success. then create stream";
    return Notify(&Callback::ConnectSignaling, true);
  }
  LOG(INFO) << "first connect, send create message";
  SendRequestWithType("create", biz_info_);
  return true;
}

void OVRTCMediaSignalingConnection::OnRegisterFailed(OVRTCMediaTransport* /*transport*/, Json info) {
  ReportFailure(std::move(info), kCauseRegistrationGivenUp);
}

void OVRTCMediaSignalingConnection::OnReconnectedFailed(OVRTCMediaTransport* /*transport*/, Json info) {
  ReportFailure(std::move(info), kCauseReconnectTimedOut);
}

void OVRTCMediaSignalingConnection::ReportFailure(Json info, int cause_code) {
  info = AsObject(std::move(info));
  Json& body = info["body"];
  body = AsObject(body);
  body["causeCode"] = cause_code;
  Notify(&Callback::SignalingConnectedFailed, info);
}

void OVRTCMediaSignalingConnection::StartHeartBeat() {
  heartbeat_on_ = true;
  auto timer = std::make_unique<OVRTCTimer>();
  timer->StartTimer(kHeartbeatPeriodMs, [this] { HeartBeat(); });
  ReplaceTimer(heartbeat_timer_, std::move(timer));
}

void OVRTCMediaSignalingConnection::StopHeartBeat() {
  heartbeat_on_ = false;
  ReplaceTimer(heartbeat_timer_, nullptr);
}

void OVRTCMediaSignalingConnection::HeartBeat() {
  if (heartbeat_on_) {
    SendInfoMessageWithSDP("keepalive", nullptr);
  } else {
    LOG(ERROR) << "heartbeat stop";
  }
}

void OVRTCMediaSignalingConnection::StartCheckRequestTimer() {
  auto timer = std::make_unique<OVRTCTimer>();
  timer->StartTimer(kRequestCheckPeriodMs, [this] { CheckRequest(); });
  ReplaceTimer(request_timer_, std::move(timer));
}

void OVRTCMediaSignalingConnection::StopCheckRequestTimer() { ReplaceTimer(request_timer_, nullptr); }

void OVRTCMediaSignalingConnection::StartTransportCheckTimer() {
  outage_reported_ = true;
  auto timer = std::make_unique<OVRTCTimer>();
  timer->AsyncWait(kTransportCheckDelayMs, [this] { TransportStateCheck(); });
  ReplaceTimer(transport_timer_, std::move(timer));
}

// Not joined here: its callback may be deleting this object, and so waiting for the transport's thread.
void OVRTCMediaSignalingConnection::StopTransportCheckTimer() {
  outage_reported_ = false;
  const std::lock_guard lock(mutex_);
  if (transport_timer_) transport_timer_->Stop();
}

void OVRTCMediaSignalingConnection::TransportStateCheck() {
  Notify(&Callback::OnGetSignalChannelOpenState, false);
}

void OVRTCMediaSignalingConnection::ReplaceTimer(std::unique_ptr<OVRTCTimer>& slot,
                                                 std::unique_ptr<OVRTCTimer> timer) {
  std::unique_lock lock(mutex_);
  if (!timer || !stopped_.Wait(0)) slot.swap(timer);
  lock.unlock();
  timer.reset();
}

std::string OVRTCMediaSignalingConnection::SessionId() const {
  const std::lock_guard lock(mutex_);
  return session_id_;
}

}  // namespace OVRTCMediaSdk
