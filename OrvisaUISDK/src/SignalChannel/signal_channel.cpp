/*
 * Runs the signalling conversation with the meeting server: connect, register, keep alive, and
 * resend requests until they are answered. Transport events are passed through Post before they
 * change any state. Opening the connection sends a registration, and HandleRegistered then starts
 * the heartbeat and the resending. After an outage the same path runs again, with unanswered
 * requests sent first and a fresh member list asked for.
 */
#include "SignalChannel/signal_channel.h"

#include <glog/logging.h>

#include <ctime>

#include "MediaStatus/meeting_enrollment.h"
#include "Utils/json_values.h"
#include "Utils/sdk_constants.h"

using json_values::Member;

namespace {

constexpr int kMemberListEventId = 10001;

/// Whether `later` sets the same switch of the same member. Resending `earlier` after it could
/// open a microphone that the user has closed since.
bool Supersedes(const nlohmann::json& later, const nlohmann::json& earlier) {
  const auto& type = Member(later, "messageType");
  return (type == "mute" || type == "vmute") && type == Member(earlier, "messageType") &&
         Member(later, "body", "memberUuid") == Member(earlier, "body", "memberUuid");
}

}  // namespace

OVConferenceSignalChannel::OVConferenceSignalChannel(OVSignalChannelService& service,
                                                     OVConferenceSignalChannelCallback& callback,
                                                     std::string url, OVSignalEnvelope envelope)
    : service_(service),
      callback_(callback),
      envelope_(std::move(envelope)),
      heartbeat_timer_(service.Worker()),
      reconnect_timer_(service.Worker()),
      channel_check_timer_(service.Worker()),
      resend_timer_(service.Worker()),
      transport_(std::move(url), *this) {
  LOG(INFO) << "OVConferenceSignalChannel";
}

void OVConferenceSignalChannel::StartSignalingToOrvisa() {
  LOG(INFO) << "StartSignalingToOrvisa";
  StartJoinStage(PROGRESS_STATUS_CHANNEL);
  transport_.Connection();
}

void OVConferenceSignalChannel::DisConnectToOrvisa() {
  // The transport is stopped before the timers, because events already posted are dropped once it
  // is stopped and so cannot start a timer again.
  transport_.DisConnection();
  for (auto* timer : {&heartbeat_timer_, &reconnect_timer_, &channel_check_timer_, &resend_timer_})
    timer->Stop();
}

void OVConferenceSignalChannel::RequestApi(const std::string& topic, const std::string& messageType,
                                           const json& body) {
  RequestMsg request{std::chrono::steady_clock::now(),
                     envelope_.GenerateApiMessage(topic, messageType, body)};
  // Sent at once, even when not registered; if the transport loses it, the copy kept below is
  // resent later. unanswered_ is used without a lock here, in CheckRequest and in
  // RemoveSendMessageFromCacheWithId, so these must run on one thread.
  SendMsgInternal(request);
  // A keepalive is not kept, since it would be pointless to repeat an old one.
  if (Member(body, "type") == "keepalive") return;
  // Runs before the new request is stored, as a mute would otherwise match and remove itself.
  // After mute and then unmute for one member only the unmute stays; two hangups would both stay.
  unanswered_.remove_if(
      [&](const RequestMsg& earlier) { return Supersedes(request.message, earlier.message); });
  unanswered_.push_back(std::move(request));
}

void OVConferenceSignalChannel::RequestMemberList() {
  RequestApi(OVSDKApiChannelTopicStatus, "memberlist",
             {{"eventId", kMemberListEventId}, {"appointmentId", service_.AppointmentId()}});
}

void OVConferenceSignalChannel::OnConnectState(OVRTCMediaSdk::OVRTCMediaTransportState state) {
  Post([this, state] { HandleTransportState(state); });
}

void OVConferenceSignalChannel::OnReceiveAppMessage(json message) {
  Post([this, message = std::move(message)] { ReadMessage(message); });
}

// The task keeps the channel alive, because a callback may leave the meeting.
void OVConferenceSignalChannel::Post(WorkerThread::Task task) {
  // Events for a channel that is gone or stopped are dropped. The tasks capture a bare this, which
  // self keeps valid while they run. The channel must be owned by a shared_ptr, or lock() yields
  // null and no task runs.
  service_.Post([channel = weak_from_this(), task = std::move(task)] {
    if (const auto self = channel.lock(); self && !self->transport_.stopped()) task();
  });
}

void OVConferenceSignalChannel::HandleTransportState(OVRTCMediaSdk::OVRTCMediaTransportState state) {
  // Any change of state ends the registration, which holds back CheckRequest until
  // HandleRegistered runs again.
  registered_ = false;
  if (state == OVRTCMediaSdk::kTransportOpened) {
    EndJoinStage(PROGRESS_STATUS_CHANNEL, true);
    RegisterConfigAfterOpen();
    channel_check_timer_.Stop();
    callback_.GetConferenceSignalChannelOpenState(true);
  } else if (state == OVRTCMediaSdk::kTransportFailed) {
    // Only a failure passes true and so may start the channel check. A plain close while the first
    // registration is pending brings no reconnection.
    Reconnect(true);
  } else if (state == OVRTCMediaSdk::kTransportClosed && !first_registration_pending_) {
    Reconnect(false);
  }
}

void OVConferenceSignalChannel::RegisterConfigAfterOpen() {
  StartJoinStage(PROGRESS_REGISTER_CONFIGS);
  transport_.Send(envelope_.MakeRegister());
}

void OVConferenceSignalChannel::HandleRegistered() {
  if (transport_.stopped()) return;
  registered_ = true;
  // exchange reads and clears the flag in one step, so the resend timer is started only once; it
  // keeps running through outages and is held back by registered_.
  if (std::exchange(first_registration_pending_, false)) {
    StartCheckRequestTimer();
  } else {
    // What was lost in the outage goes first, so that the list already shows it.
    CheckRequest(std::chrono::milliseconds::zero());
    RequestMemberList();
  }
  StartHeartBeat();
}

void OVConferenceSignalChannel::Reconnect(bool after_failure) {
  // One attempt per call: if it fails too, the transport's next state event leads back here. The
  // heartbeat starts only after a registration, so testing it limits the outage check to channels
  // that have worked before.
  reconnect_timer_.StartOnce(service_.Timings().reconnect, [this, after_failure] {
    transport_.Connection();
    // A check that has fired counts as started until the next open, so an outage is reported once.
    if (after_failure && heartbeat_timer_.started() && !channel_check_timer_.started())
      StartChannelCheckTimer();
  });
}

void OVConferenceSignalChannel::StartHeartBeat() {
  heartbeat_timer_.StartPeriodic(service_.Timings().heartbeat, [this] { HeartBeat(); });
}

void OVConferenceSignalChannel::HeartBeat() { transport_.Send(envelope_.MakeKeepAlive()); }

void OVConferenceSignalChannel::StartChannelCheckTimer() {
  channel_check_timer_.StartOnce(service_.Timings().channel_check, [this] { CheckChannelState(); });
}

// Opening stops the timer, so getting here means that the channel is still down.
void OVConferenceSignalChannel::CheckChannelState() { callback_.GetConferenceSignalChannelOpenState(false); }

void OVConferenceSignalChannel::StartCheckRequestTimer() {
  resend_timer_.StartPeriodic(service_.Timings().resend_check,
                              [this] { CheckRequest(service_.Timings().resend_after); });
}

// Requests go out in the order they were made. With a limit of zero no age is below it, so all of
// them are resent; with a limit of, say, 5 seconds, one sent 3 seconds ago waits.
void OVConferenceSignalChannel::CheckRequest(std::chrono::milliseconds unanswered_for) {
  if (!registered_ || transport_.stopped()) return;
  const auto now = std::chrono::steady_clock::now();
  for (RequestMsg& request : unanswered_) {
    if (now - request.sent < unanswered_for) continue;
    LOG(INFO) << "resend message:" << json_values::DumpForLog(request.message);
    SendMsgInternal(request);
  }
}

void OVConferenceSignalChannel::SendMsgInternal(RequestMsg& request) {
  // The steady clock measures the age, so changes to the system time cannot disturb resending;
  // arriveTime needs the calendar time. Renewing both restarts the wait, while requestId stays the
  // same, so an answer to any copy settles the request.
  request.sent = std::chrono::steady_clock::now();
  request.message["arriveTime"] = std::time(nullptr);
  transport_.Send(request.message);
}

// An id that is no longer kept removes nothing, so a second answer to a resent request does no
// harm.
void OVConferenceSignalChannel::RemoveSendMessageFromCacheWithId(const std::string& request_id) {
  unanswered_.remove_if(
      [&](const RequestMsg& request) { return request.message["requestId"] == request_id; });
}
