#include "manager/main_voip_manager.h"

#include <glog/logging.h>

#include "ConferenceManager/conference_service.h"
#include "manager/meeting_config_keys.h"
#include "manager/payload.h"
#include "meeting_application/meeting_application.h"
#include "rtcsdk/media_stream.h"

namespace client_mirel {
namespace {

std::string StreamType(const OVFeedClient& client) {
  const OVFeedClient::StreamPtr stream = client.GetMediaStream();
  return stream ? stream->getStreamType() : "";
}

}  // namespace

void MainVoipManager::initZarvVoip(const OVUISDK::OVUISDKGuiConfig& gui_config,
                                   const OVUISDK::OVUISDKMeetingConfig& meeting_config) {
  LOG(INFO) << "MainVoipManager::initZarvVoip ";
  if (refusedBy(MeetingApplication::Instance().hasInVoipView())) return;
  b_voip_finish_ = false;
  ringing_code_.reset();
  gui_config_ = gui_config;
  meeting_config_ = meeting_config;
  self_info_.camera_open = !meeting_config_.mute_video;
  joinVoip();
}

void MainVoipManager::joinVoip() {
  LOG(INFO) << "MainVoipManager::joinVoip ";
  // Camera and microphone must not go to a room that was joined for another call.
  if (conference_service_ && joined_meeting_uuid_ != callId()) dropRoom();
  if (conference_service_) {
    if (b_voip_connected_) activateService();
    return;
  }
  createService();
  joined_meeting_uuid_ = callId();
  configureService();
  registerServiceCallbacks();
  conference_service_->Join();
  if (self_info_.is_caller || b_voip_connected_) activateService();
}

void MainVoipManager::actionMeetingConfig(const std::string& user_id, const std::string& key,
                                          const std::string& /*value*/, const std::string& meeting_code) {
  if (b_voip_finish_ || (meeting_code != gui_config_.meeting_code && meeting_code != ringing_code_)) return;
  if (key == MeetingConfigKeys::kMeetingEnd) {
    LOG(INFO) << "MainVoipManager::actionMeetingConfig meetingEnd.";
    MeetingApplication::Instance().exitVoipCalleeDialog();
    MeetingApplication::Instance().peerCancelCalling();
  } else if (key == MeetingConfigKeys::kJoinMeeting && self_info_.is_caller &&
             user_id != self_info_.user_id) {
    LOG(INFO) << "MainVoipManager::actionMeetingConfig joinMeeting.";
    if (!std::exchange(b_voip_connected_, true)) showVoipDialog();
  }
}

VariantPtr MainVoipManager::getVoipInfo() {
  if (conference_service_ && !conference_service_->IsCameraEnable()) self_info_.camera_open = false;
  const VariantPtr info = getMiniInfo();
  (*info)["self_info"] = &self_info_;
  (*info)["self_render"] = self_client_;
  return info;
}

VariantPtr MainVoipManager::getMiniInfo() {
  return MakeVariantMap({{"peer_info", &peer_info_}, {"peer_render", peer_client_}});
}

void MainVoipManager::checkPeerStreamReady() {
  if (!peer_client_ || !peer_client_->hasRTCMedia()) return;
  // Read first: the host hears of the first event, and may end the call there.
  const std::string stream_type = StreamType(*peer_client_);
  const std::string participant = peer_client_->participantUUID();
  conference_service_->StreamVideo(peer_client_, true);
  notifyCheckPeerStreamReadyCallBack(nullptr);
  if (!peer_client_) return;
  refreshScreens();
  notifyStartVoipTimeCallBack(nullptr);
  tellHost(&HostCallback::OnVoipPeerStreamReady, callId(), peer_info_.user_id, participant, stream_type);
}

void MainVoipManager::switchOwnMedia(MediaKind kind, const VariantPtr& request) {
  const bool open = Entry(request, "b_open").asBool();
  if (!self_client_ || !self_client_->isOnline()) return;
  b_self_media_switched_ = true;
  if (kind == kAudioMedia) {
    self_client_->muteAudio(!open, true);
    self_info_.micro_open = open;
  } else {
    // A muted camera sends black at once, and its pictures are told of it only later: they learn it first.
    if (!open) {
      self_info_.camera_open = false;
      refreshScreens();
      if (!self_client_) return;
    }
    self_client_->muteVideo(!open, true);
    self_info_.camera_open = open;
  }
  tellHost(&HostCallback::OnSelfMediaStatusChanged, kCallSession, callId(), kind, open);
  reportButton(kind == kAudioMedia ? "hub-mute-button" : "hub-video-mute-button");
}

void MainVoipManager::enableBigClientHD(const VariantPtr& request) {
  OVFeedClient* large = Entry(request, "b_switch").asBool() ? self_client_ : peer_client_;
  if (large) conference_service_->EnableHDVideo(large);
}

void MainVoipManager::connectDuring(const VariantPtr& report) {
  tellHost(&HostCallback::OnVoipConnectDuration, callId(), Entry(report, "connect_during").asConstString());
}

}  // namespace client_mirel
