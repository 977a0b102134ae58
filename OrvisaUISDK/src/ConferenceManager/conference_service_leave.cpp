/*
 * Winds a conference down, either for good or just far enough to join again. The work is handed to
 * Run, Post or worker_, and its steps share connection_, channel_ and state_. Leave is the full
 * ending and StopLoadingLeave a shorter one without hangUp, while Refresh clears streams and
 * connection before HandleEnterMeeting starts over. As connection_ may be null on each of these
 * paths, it is tested before use.
 */
#include <glog/logging.h>

#include "ConferenceManager/conference_state.h"
#include "MediaStatus/media_status_service.h"
#include "MeetingHttp/rlx_logger.h"
#include "SignalChannel/signal_channel.h"
#include "rtcsdk/device_manager.h"
#include "rtcsdk/media_connection.h"

namespace {

void StopAudioDevices() {
  auto* const devices = OVRTCMediaSdk::OVRTCMediaDeviceManager::getInstance();
  devices->StopAudioInputDev();
  devices->StopAudioOutputDev();
}

}  // namespace

void OVConferenceService::StopMedia() {
  Run([this] {
    StopAudioDevices();
    if (connection_) connection_->disConnectCurVideo();
  });
}

void OVConferenceService::StopLoadingLeave() {
  Run([this] {
    StopAudioDevices();
    media_service_->StopUpdateMediaStats();
    CloseSignalChannel();
    if (!connection_) return;
    connection_->disconnect();
    connection_->disConnectCurVideo();
  });
}

void OVConferenceService::Leave() {
  // exchange hands back the old value, so of several calls, even simultaneous ones, a single one
  // gets past this line.
  if (left_.exchange(true)) return;
  worker_.Run([this] {
    LOG(INFO) << "Leave";
    if (connection_) {
      connection_->hangUp();
      connection_->disconnect();
    }
    CloseSignalChannel();
    probe_.reset();
    StopAudioDevices();
    media_service_->StopUpdateMediaStats();
    StopClickedFeedTimer();
    StopJoinFailedTimer();
    if (!connection_) return;
    if (state_->settings.aec_dump) connection_->stopAECDump();
    connection_->disConnectCurVideo();
  });
}

void OVConferenceService::HangUpWithReason(OVConferenceLeaveCode code) {
  NotifyLeaveRoomWithReason(code, std::string());
}

void OVConferenceService::Refresh() {
  Post([this] {
    // Once refresh_done is set, calls that were queued behind the first end here.
    if (state_->join.refresh_done || ready_to_sleep_) return;
    LOG(INFO) << "refresh meeting";
    state_->join.refresh_done = true;
    StopClickedFeedTimer();
    if (connection_) {
      connection_->hangUp();
      connection_->disconnect();
    }
    // A share is nothing but its stream. The server announces the remote ones anew.
    EndLocalShare();
    while (OVFeedClient* const share = ShareScreenRemoteClient()) DropStream(*share, false);
    if (connection_) connection_->disConnectCurVideo();
    // Comes after the shares have ended, because EndLocalShare still needs the connection to stop
    // and unpublish the user's stream.
    ReleaseMediaConnection();
    LockedClientFeed(nullptr);
    clicked_client_ = nullptr;

    NotifyRefreshJoin();
    monitor::Action({{"value", "reFresh"}});
    HandleEnterMeeting();
  });
}

void OVConferenceService::CloseSignalChannel() {
  if (channel_) channel_->DisConnectToOrvisa();
  channel_.reset();
}

void OVConferenceService::ReleaseMediaConnection() {
  media_service_->StopUpdateMediaStats();
  for (OVFeedClient* const client : Clients()) client->DestoryMediaStream();
  connection_.reset();
  // The connection may have handed over streams to the last, in events that will now be skipped.
  streams_.ReleaseAll();
  ++connection_number_;
  // Resets the whole struct: announcements counts from 0 again, and the ids of held-back shares go
  // along with their streams.
  state_->media = {};
}
