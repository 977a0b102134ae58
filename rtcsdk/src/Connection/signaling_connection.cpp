/*
 * Keeps a signaling session going over a transport: it connects, registers, opens the session,
 * sends heartbeats and reconnects after a loss. The transport drives it through OnConnectState,
 * where an opened link leads to registration, a registered one to a new session or a reattach, and
 * a lost one to a pause and another attempt. Timers for heartbeat, resend check and outage report
 * run beside this and share the state's mutex and flags. Once `stopped` is set, ReplaceTimer
 * installs no new timer.
 */
#include <glog/logging.h>

#include "Connection/signaling_state.h"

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

// trace_id is read through `this->` because the parameter biz_info has been moved from by then.
// Members are initialized in the order of their declaration, so biz_info has to stay declared
// before trace_id.
OVRTCMediaSignalingConnection::State::State(OVRTCMediaSignalingConnection& self,
                                            OVRTCMediaTransport* transport, bool send_create, Json reg_info,
                                            Json biz_info, Json biz_header, Callback* callback)
    : self(self),
      transport(transport),
      send_create(send_create),
      reg_info(std::move(reg_info)),
      biz_info(std::move(biz_info)),
      biz_header(std::move(biz_header)),
      trace_id(TextMember(this->biz_info, "traceId").value_or("")),
      callback(callback) {}

OVRTCMediaSignalingConnection::OVRTCMediaSignalingConnection(OVRTCMediaTransport* transport, bool send_create,
                                                             Json reg_info, Json biz_info, Json biz_header,
                                                             Callback* callback)
    : state_(std::make_unique<State>(*this, transport, send_create, std::move(reg_info), std::move(biz_info),
                                     std::move(biz_header), callback)) {
  if (transport) transport->SetMediaCallback(this);
}

OVRTCMediaSignalingConnection::~OVRTCMediaSignalingConnection() {
  // This comes first: it ends a pause in OnLost and makes ReplaceTimer turn away timers that are
  // just being started. The timers' callbacks use this object, so all three timers must be gone
  // before the state is destroyed.
  state_->stopped.Set();
  state_->callback.Exchange(nullptr);
  if (state_->transport) state_->transport->SetMediaCallback(nullptr);
  StopHeartBeat();
  StopCheckRequestTimer();
  state_->ReplaceTimer(state_->transport_timer, nullptr);
}

void OVRTCMediaSignalingConnection::Connect() {
  LOG(INFO) << "connecting to pelmor";
  if (!state_->transport) return;
  // Two states need a push from here. A transport that was never connected is opened, and one that
  // is already registered gets its session at once, as its registered event may have passed. In
  // the other states OnConnectState carries on.
  const OVRTCMediaTransportState state = state_->transport->state();
  if (state == kTransportNeverConnected) {
    state_->transport->Connection();
  } else if (state == kTransportRegistered && !state_->create_sent) {
    InitCreateRequest();
  }
}

void OVRTCMediaSignalingConnection::DisConnect() {
  // Set before the transport is closed, so that OnLost returns instead of reconnecting when the
  // close is reported.
  state_->stopped.Set();
  if (state_->transport) {
    LOG(INFO) << " signalDisConnect";
    state_->transport->DisConnection();
  }
  StopHeartBeat();
  StopCheckRequestTimer();
}

void OVRTCMediaSignalingConnection::OnConnectState(OVRTCMediaTransport* /*transport*/,
                                                   OVRTCMediaTransportState state) {
  if (state_->ended || !state_->transport) return;
  if (state != kTransportRegistered) {
    const std::lock_guard lock(state_->mutex);
    // From here until Reattach is done, new requests are held back and CheckRequest resends
    // nothing. Before the first session there is nothing to reattach, so the flag stays false.
    state_->detached = state_->create_sent;
  }
  switch (state) {
    case kTransportOpened:
      return state_->OnOpened();
    case kTransportRegistered:
      return state_->OnRegistered();
    case kTransportClosed:
      LOG(INFO) << "ws connect state is close, reconnect or not.";
      return state_->OnLost(false);
    case kTransportFailed:
      return state_->OnLost(true);
    case kTransportRegisterFailed:
      state_->ended = true;
      state_->Notify(&Callback::OnGetSignalStateToRlx,
                     Json{{"errCode", "511"}, {"errMsg", "Pelmor Ws Register Failed"}});
      return;
    case kTransportNeverConnected:
      return;
  }
}

void OVRTCMediaSignalingConnection::State::OnOpened() {
  self.StopTransportCheckTimer();
  if (!Notify(&Callback::OnGetSignalChannelOpenState, true)) return;
  Json registration = reg_info;
  // The first registration has no sid yet. After a reconnect the stored one goes along, which
  // names the session to continue.
  if (const std::string sid = SessionId(); !sid.empty()) {
    registration = AsObject(std::move(registration));
    registration["sid"] = sid;
  }
  transport->RegisterAfterOpen(registration);
}

void OVRTCMediaSignalingConnection::State::OnRegistered() {
  // A session that was already opened is resumed, not created again. Its heartbeat timer is still
  // running, because an outage does not stop it.
  if (create_sent) {
    Reattach();
  } else {
    self.StartHeartBeat();
    if (!OpenSession()) return;
  }
  Notify(&Callback::OnGetSignalStateToRlx, Json{{"desc", "PelmorWsRegisteredSuccess"}});
}

void OVRTCMediaSignalingConnection::State::OnLost(bool failed) {
  // Blocks the calling thread for up to 2000 ms, and less when `stopped` is set meanwhile.
  if (stopped.Wait(kReconnectPauseMs)) return;
  transport->Connection();
  // Every loss leads to a new attempt, but only a failed one is reported, and only once per
  // outage. Three failures in a row send one 307, because StartTransportCheckTimer sets
  // outage_reported and the flag is cleared when the link opens.
  if (!failed || !heartbeat_on || outage_reported) return;
  self.StartTransportCheckTimer();
  Notify(&Callback::OnGetSignalStateToRlx, Json{{"errCode", "307"}, {"errMsg", "Pelmor Ws Closed"}});
}

void OVRTCMediaSignalingConnection::InitCreateRequest() { state_->OpenSession(); }

bool OVRTCMediaSignalingConnection::State::OpenSession() {
  // Set before anything is sent, so that a request made from now on is kept if the link drops, and
  // a further Connect does not open a second session.
  create_sent = true;
  self.StartCheckRequestTimer();
  // Without a create request there is no response to wait for, so the callback hears of the
  // connection right away.
  if (!send_create) {
    LOG(INFO) << "connect success. then create stream";
    return Notify(&Callback::ConnectSignaling, true);
  }
  LOG(INFO) << "first connect, send create message";
  self.SendRequestWithType("create", biz_info);
  return true;
}

void OVRTCMediaSignalingConnection::OnRegisterFailed(OVRTCMediaTransport* /*transport*/, Json info) {
  state_->ReportFailure(std::move(info), kCauseRegistrationGivenUp);
}

void OVRTCMediaSignalingConnection::OnReconnectedFailed(OVRTCMediaTransport* /*transport*/, Json info) {
  state_->ReportFailure(std::move(info), kCauseReconnectTimedOut);
}

void OVRTCMediaSignalingConnection::State::ReportFailure(Json info, int cause_code) {
  info = AsObject(std::move(info));
  Json& body = info["body"];
  // Both levels pass through AsObject before they are indexed, so that the cause code has an
  // object to go into.
  body = AsObject(body);
  body["causeCode"] = cause_code;
  Notify(&Callback::SignalingConnectedFailed, info);
}

void OVRTCMediaSignalingConnection::StartHeartBeat() {
  state_->heartbeat_on = true;
  auto timer = std::make_unique<OVRTCTimer>();
  timer->StartTimer(kHeartbeatPeriodMs, [this] { HeartBeat(); });
  state_->ReplaceTimer(state_->heartbeat_timer, std::move(timer));
}

void OVRTCMediaSignalingConnection::StopHeartBeat() {
  // Cleared before the timer goes, so a tick that still gets in sends nothing. CheckRequest reads
  // the same flag, so resending stops as well.
  state_->heartbeat_on = false;
  state_->ReplaceTimer(state_->heartbeat_timer, nullptr);
}

void OVRTCMediaSignalingConnection::HeartBeat() {
  if (state_->heartbeat_on) {
    SendInfoMessageWithSDP("keepalive", nullptr);
  } else {
    LOG(ERROR) << "heartbeat stop";
  }
}

void OVRTCMediaSignalingConnection::StartCheckRequestTimer() {
  auto timer = std::make_unique<OVRTCTimer>();
  timer->StartTimer(kRequestCheckPeriodMs, [this] { CheckRequest(); });
  state_->ReplaceTimer(state_->request_timer, std::move(timer));
}

void OVRTCMediaSignalingConnection::StopCheckRequestTimer() {
  state_->ReplaceTimer(state_->request_timer, nullptr);
}

void OVRTCMediaSignalingConnection::StartTransportCheckTimer() {
  state_->outage_reported = true;
  auto timer = std::make_unique<OVRTCTimer>();
  // Fires once: if the link has not opened again after 5000 ms, the callback is told that the
  // channel is closed. OnOpened stops the timer before that.
  timer->AsyncWait(kTransportCheckDelayMs, [this] { TransportStateCheck(); });
  state_->ReplaceTimer(state_->transport_timer, std::move(timer));
}

// Not joined here: its callback may be deleting this object, and so waiting for the transport's thread.
void OVRTCMediaSignalingConnection::StopTransportCheckTimer() {
  state_->outage_reported = false;
  const std::lock_guard lock(state_->mutex);
  if (state_->transport_timer) state_->transport_timer->Stop();
}

void OVRTCMediaSignalingConnection::TransportStateCheck() {
  state_->Notify(&Callback::OnGetSignalChannelOpenState, false);
}

void OVRTCMediaSignalingConnection::State::ReplaceTimer(std::unique_ptr<OVRTCTimer>& slot,
                                                        std::unique_ptr<OVRTCTimer> timer) {
  std::unique_lock lock(mutex);
  // After the swap `timer` holds the old timer, or the new one if it was turned away. A null timer
  // is accepted even after the stop, which is how slots are emptied.
  if (!timer || !stopped.Wait(0)) slot.swap(timer);
  // The old timer is destroyed outside the lock. Its callback may be waiting for this same mutex,
  // as CheckRequest does, and waiting for that callback with the lock held would never end.
  lock.unlock();
  timer.reset();
}

std::string OVRTCMediaSignalingConnection::State::SessionId() const {
  const std::lock_guard lock(mutex);
  return session_id;
}

}  // namespace OVRTCMediaSdk
