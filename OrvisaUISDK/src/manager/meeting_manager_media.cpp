#include "ConferenceManager/conference_service.h"
#include "manager/main_meeting_manager.h"
#include "manager/payload.h"
#include "rtcsdk/device_manager.h"

namespace client_mirel {

void MainMeetingManager::setMicroOpenStatusSelf(bool open) {
  tellHost(&HostCallback::OnSelfMediaStatusChanged, kMeetingSession, meeting_config_.meeting_uuid,
           kAudioMedia, open);
  setMicroOpenStatus(open);
  showToastOfKey(open ? "meeting_toast_you_open_microphone" : "meeting_toast_you_close_microphone");
}

void MainMeetingManager::setMicroOpenStatus(bool open) {
  own_media_.Switch(OwnMedia::Device::kMicrophone, open);
  if (OVFeedClient* own = getPublisher(); own && own->isOnline()) {
    own->muteAudio(!open, true);
    reportButton("hub-mute-button");
  }
  updates_.right_bar_update_ = updates_.center_update_ = updates_.toolbar_update_ = true;
}

void MainMeetingManager::updatePublisherAudioMutedStatus(bool muted) {
  if (OVFeedClient* own = roster_.getClientWithUserId(ownUserId())) own->audioMuted = muted;
  updates_.right_bar_refresh_ = true;
}

void MainMeetingManager::setVideoOpenStatusSelf(bool open) {
  tellHost(&HostCallback::OnSelfMediaStatusChanged, kMeetingSession, meeting_config_.meeting_uuid,
           kVideoMedia, open);
  setVideoOpenStatus(open);
  showToastOfKey(open ? "meeting_toast_you_open_camera" : "meeting_toast_you_close_camera");
}

void MainMeetingManager::setVideoOpen() {
  setVideoOpenStatus(true);
  showToastOfKey("meeting_toast_you_open_camera");
}

void MainMeetingManager::setVideoOpenStatus(bool open) {
  own_media_.Switch(OwnMedia::Device::kCamera, open);
  // Withdraws a request of the host that is still waiting for an answer.
  if (!open) notifyOpenCameraByHost(MakeVariantMap({{"b_open", false}}));
  OVFeedClient* own = getPublisher();
  if (own && conference_service_->IsVideoMeeting() && own->isOnline()) own->muteVideo(!open, true);
  reportButton("hub-video-mute-button");
  updates_.right_bar_update_ = updates_.center_update_ = updates_.toolbar_update_ = true;
  if (sharing_.localShareActive()) layout_upload_.updateShareCameraStatus(meeting_config_.user_id);
}

// The host may close a camera, but only ask for it to be opened.
void MainMeetingManager::setVideoOpenByHost(bool open) {
  if (!open) {
    setVideoOpenStatus(false);
    return;
  }
  OVFeedClient* own = getPublisher();
  if (!own || !conference_service_->IsCameraEnable() || own->isVideoEnabled()) return;
  notifyOpenCameraByHost(
      MakeVariantMap({{"b_open", true}, {"wait_time", meeting_config_.open_camera_time_}}));
}

void MainMeetingManager::muteSpeaker(bool muted) {
  auto* devices = OVRTCMediaSdk::OVRTCMediaDeviceManager::getInstance();
  if (muted) {
    devices->MuteAudioOutputDev();
  } else {
    devices->UnmuteAudioOutputDev();
  }
}

void MainMeetingManager::speakMute() {
  const bool muted = own_media_.ToggleSpeaker();
  reportButton("hub-speaker-button");
  recordAction(muted ? "speakerMute" : "speakerUnMute");
  notifySpeakerMuteCallBack(MakeVariantMap({{"speaker_mute", muted}}));
}

void MainMeetingManager::updateVideoDefinition(int level) {
  if (conference_service_) conference_service_->SetVideoDefiniton(level);
}

void MainMeetingManager::doSoundChecked(const VariantPtr& request) {
  const bool checked = Entry(request, "b_checked").asBool();
  if (!meeting_callback_) return;
  meeting_callback_->OnSoundChecked(checked);
  if (conference_service_) conference_service_->DoSoundChecked(checked);
}

}  // namespace client_mirel
