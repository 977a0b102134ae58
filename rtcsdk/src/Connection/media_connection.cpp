/*
 * Builds and tears down a media session and turns signalling callbacks into user events. The
 * constructor ties a transport to a signalling object that reports back to the connection; once
 * that is connected, a start thread creates the peer connection and raises the connected event.
 * Events go out through one guarded callback slot, with JSON data passed as text. Because a
 * callback may delete the connection, teardown has to cope with running on a thread that it would
 * otherwise join.
 */
#include <glog/logging.h>

#include "Connection/connection_state.h"
#include "rtcsdk/media_transport_websocket.h"

namespace OVRTCMediaSdk {

OVRTCMediaConnection::State::State(Json ice_services, bool rewrite_application_profile, bool simulcast,
                                   bool rgba_frames)
    : ice_services(std::move(ice_services)),
      rewrite_application_profile(rewrite_application_profile),
      simulcast(simulcast),
      rgba_frames(rgba_frames) {}

void OVRTCMediaConnection::State::Raise(ZarvRTCConnectionEvent event, void* data) const {
  events.Use([=](auto* callback) { callback->OnConnectState(event, data); });
}

void OVRTCMediaConnection::State::RaiseText(ZarvRTCConnectionEvent event, const Json& value) const {
  // The dumped text is a temporary that lives until Raise returns, so a callback that wants to
  // keep it has to copy it.
  Raise(event, Dump(value).data());
}

OVRTCMediaConnection::OVRTCMediaConnection(Json params, ConnectionMode mode, bool rewrite_application_profile,
                                           bool simulcast, OVRTCMediaTransport* transport, bool rgba_frames)
    : state_(std::make_unique<State>(Member(params, "iceServices"), rewrite_application_profile, simulcast,
                                     rgba_frames)) {
  const Json& registration = Member(params, "rtcWsRegInfo");
  state_->transport.reset(transport ? transport
                                    : new OVRTCMediaTransportWebSocket(registration, nullptr, nullptr));
  // The signalling works on the transport from its constructor on, so the transport has to be in
  // place first.
  state_->signaling.Exchange(new Signaling(state_->transport.get(), mode != kConnectionModeNoCreate,
                                           Member(registration, "regInfo"), Member(params, "bizInfo"),
                                           Member(params, "bizHeader"), this));
}

// Each step silences one source of calls, and waits for those of its calls that run on other threads.
OVRTCMediaConnection::~OVRTCMediaConnection() {
  state_->hung_up = true;
  state_->events.Exchange(nullptr);
  state_->stats_callback.Exchange(nullptr);
  disconnect();

  std::unique_lock lock(state_->start_threads_mutex);
  // Moved out so that the joins run without the mutex, which ConnectSignaling also takes.
  std::vector<std::thread> start_threads = std::move(state_->start_threads);
  lock.unlock();
  for (std::thread& thread : start_threads) {
    // When the user deletes the connection inside the connected event, this runs on the start
    // thread itself, and a thread cannot join itself.
    thread.get_id() == std::this_thread::get_id() ? thread.detach() : thread.join();
  }

  // Follows the joins because a start thread may still be creating the peer connection.
  Provider().releasePeerConnection();
}

void OVRTCMediaConnection::connect(OVRTCMediaConnectionEventCallback* callback) {
  // Stored before connecting, so that events raised during the attempt find their receiver.
  state_->events.Exchange(callback);
  Tell(state_->signaling, &Signaling::Connect);
}

void OVRTCMediaConnection::disconnect() {
  // Exchange hands the pointer to one caller only; a second call, such as the destructor's after a
  // hang-up, gets null and returns.
  std::unique_ptr<Signaling> signaling(state_->signaling.Exchange(nullptr));
  if (!signaling) return;
  const std::unique_ptr<OVRTCMediaTransport> transport = std::move(state_->transport);
  signaling->DisConnect();
  // The transport must outlive the signalling, but locals are destroyed in reverse order, so the
  // signalling is deleted explicitly first.
  signaling.reset();
}

void OVRTCMediaConnection::hangUp() {
  // Set before the request leaves, so that engine callbacks arriving meanwhile already see the
  // session as over.
  state_->hung_up = true;
  Tell(state_->signaling, &Signaling::SendHangup);
}

void OVRTCMediaConnection::createPeerConnection(Json ice_services) {
  if (state_->has_peer) return;
  // The flag is set on success only, so a later publishStream tries again after a failure.
  if (Provider().createPeerConnection(std::move(ice_services), this, "", state_->rgba_frames))
    state_->has_peer = true;
}

// The user opens its devices in this event, which must not hold up the websocket's thread.
void OVRTCMediaConnection::ConnectSignaling(bool connected) {
  if (!connected) return;
  const std::lock_guard lock(state_->start_threads_mutex);
  state_->start_threads.emplace_back([this] {
    LOG(INFO) << "now to event connect";
    // Comes before the event so that the user can publish from inside it.
    createPeerConnection(state_->ice_services);
    state_->Raise(kRTCEventConnected);
  });
}

void OVRTCMediaConnection::HangupSignaling(Json message, bool with_info) {
  if (with_info) {
    state_->hung_up = true;
    return state_->RaiseText(kRTCEventHangupWithInfo, message);
  }
  // Once the signalling is gone, only a running event makes a destructor on another thread wait for this one.
  state_->events.Use([this](auto* callback) {
    disconnect();
    callback->OnConnectState(kRTCEventHangup, nullptr);
  });
}

void OVRTCMediaConnection::SignalingConnectedFailed(Json info) {
  // Uses the same event as a hang-up with info, but leaves hung_up unchanged.
  state_->RaiseText(kRTCEventHangupWithInfo, info);
}
void OVRTCMediaConnection::GetSingalResponseError(Json message) {
  state_->RaiseText(kRTCEventSignalResponseError, message);
}
void OVRTCMediaConnection::OnGetSignalStateToRlx(Json report) {
  state_->RaiseText(kRTCEventSignalState, report);
}
void OVRTCMediaConnection::OnCloseVideo(Json message) { state_->RaiseText(kRTCEventCloseVideo, message); }
void OVRTCMediaConnection::OnOpenVideo(Json message) { state_->RaiseText(kRTCEventOpenVideo, message); }
void OVRTCMediaConnection::RingSignaling(Json /*message*/) {}

void OVRTCMediaConnection::OnGetSignalChannelOpenState(bool open) {
  state_->RaiseText(kRTCEventSignalState, {{"action", "networkAction"}, {"isOpen", open}});
}

void OVRTCMediaConnection::GetMediaSessionId(const std::string& session_id) {
  Tell(state_->events, &OVRTCMediaConnectionEventCallback::GetMediaSessionId, session_id);
}

}  // namespace OVRTCMediaSdk
