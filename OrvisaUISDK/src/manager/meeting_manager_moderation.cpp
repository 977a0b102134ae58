#include "Model/feed_client.h"
#include "Utils/json_values.h"
#include "manager/main_meeting_manager.h"
#include "manager/meeting_config_keys.h"
#include "manager/payload.h"

namespace client_mirel {
namespace {

using namespace MeetingConfigKeys;

constexpr char kCameraRequestSent[] = "meeting_toast_open_camera_request_sent";

const std::string& UserId(const VariantPtr& request) { return Entry(request, "user_id").asConstString(); }

std::string MuteAllSettings(const std::string& policy) {
  const auto setting = [](const char* key, bool on) {
    return nlohmann::json{{"key", key}, {"val", OnOff(on)}};
  };
  return json_values::Dump(
      {{"meetingConfigs",
        {setting(kAllMemberMicrophone, false), setting(kNewMemberNoVoice, true),
         setting(kAllNoTalk, policy != kPolicyAllow), setting(kNeedApplyTalk, policy == kPolicyApply)}}});
}

}  // namespace

void MainMeetingManager::notifyAllMemberMeetingConfig(const std::string& user_id, const std::string& key,
                                                      const std::string& value, const std::string& extra) {
  tellHost(&HostCallback::OnUpdateMeetingConfig, meeting_config_.meeting_uuid, user_id, key, value, extra);
}

void MainMeetingManager::sendMeetingSwitch(const char* key, bool on) {
  if (isMaster()) notifyAllMemberMeetingConfig("", key, OnOff(on));
}

void MainMeetingManager::setAllowCall(bool on) { sendMeetingSwitch(kAllowCallOthers, on); }

void MainMeetingManager::setAllowInvite(bool on) { sendMeetingSwitch(kAllowInviteOthers, on); }

void MainMeetingManager::setNoTalkOpen(bool on) { sendMeetingSwitch(kAllNoTalk, on); }

void MainMeetingManager::setAutoMuteOpen(bool on) { sendMeetingSwitch(kNewMemberNoVoice, on); }

void MainMeetingManager::setSpeakerOpen(bool on) {
  if (!isMaster()) return;
  sendMeetingSwitch(kAllMemberSpeech, on);
  grid_.speakerOpen(on);
}

void MainMeetingManager::sendBroadcastSwitch(const char* key, MeetingSettings::Broadcast broadcast, bool on) {
  const std::string layout = on ? layout_upload_.ForBroadcast() : "";
  layout_upload_.Forget();
  // Set first, since a refusal inverts it and may come from inside the host's callback.
  settings_.Switched(broadcast, on);
  notifyAllMemberMeetingConfig("", key, OnOff(on), layout);
}

void MainMeetingManager::setLiveOpen(bool on) {
  if (isMaster()) sendBroadcastSwitch(kMeetingToLive, MeetingSettings::Broadcast::kLive, on);
}

void MainMeetingManager::setMeeingRecord(const VariantPtr& request) {
  const bool on = Entry(request, "record_open").asBool();
  if (!isMaster()) return;
  sendBroadcastSwitch(kMeetingRecord, MeetingSettings::Broadcast::kRecord, on);
  if (!on) notifyMeetingRecordStatus(request);
}

void MainMeetingManager::setAllMircoMuteByHost(bool open) {
  for (OVFeedClient* client : roster_.online()) {
    if (!client->isHost) client->muteAudio(!open, true);
  }
}

void MainMeetingManager::setMuteOpen(bool open) {
  if (!isMaster()) return;
  setAllMircoMuteByHost(open);
  sendMeetingSwitch(kAllMemberMicrophone, open);
}

void MainMeetingManager::setEveryoneMute(bool open, const std::string& policy) {
  if (!isMaster()) return;
  setAllMircoMuteByHost(open);
  notifyAllMemberMeetingConfig("", kEveryoneMute, MuteAllSettings(policy), policy);
}

void MainMeetingManager::setVideoOpen(bool open) {
  if (!isMaster()) return;
  sendMeetingSwitch(kAllMemberCamera, open);
  if (open) showToastOfKey(kCameraRequestSent);
}

void MainMeetingManager::memberMicrophone(const VariantPtr& request) {
  const bool open = Entry(request, "micro_open").asBool();
  OVFeedClient* client = roster_.getClientWithUserId(UserId(request));
  if (!client) return;
  if (client->local) {
    setMicroOpenStatusSelf(open);
  } else if (isMaster()) {
    client->muteAudio(!open, true);
    notifyAllMemberMeetingConfig(UserId(request), kMemberMicrophone, OnOff(open));
  }
}

void MainMeetingManager::memberCamera(const VariantPtr& request) {
  const bool open = Entry(request, "video_open").asBool();
  const OVFeedClient* client = roster_.getClientWithUserId(UserId(request));
  if (!client) return;
  if (client->local) {
    setVideoOpenStatusSelf(open);
  } else if (isMaster()) {
    notifyAllMemberMeetingConfig(UserId(request), kMemberCamera, OnOff(open));
    if (open) showToastOfKey(kCameraRequestSent);
  }
}

void MainMeetingManager::meetingCallingAll() {
  if (!isMaster()) return;
  tellHost(&HostCallback::OnCallingAll, meeting_config_.meeting_uuid, meeting_config_.meeting_id);
}

void MainMeetingManager::meetingSortAll() {
  if (!isMaster()) return;
  tellHost(&HostCallback::OnSortAll, meeting_config_.meeting_uuid, gui_config_.meeting_code);
}

void MainMeetingManager::memberSetMaster(const VariantPtr& request) {
  notifyAllMemberMeetingConfig(UserId(request), kChangeHost, kOn);
}

void MainMeetingManager::memberRemove(const VariantPtr& request) {
  hangupMember(UserId(request));
  tellHost(&HostCallback::OnRequestMemberList);
}

void MainMeetingManager::hangupMember(const std::string& user_id) {
  tellHost(&HostCallback::OnHangupMember, meeting_config_.meeting_uuid, user_id);
}

void MainMeetingManager::callMembers(const VariantPtr& request) {
  tellHost(&HostCallback::OnCallMembers, meeting_config_.meeting_uuid,
           std::vector<std::string>{UserId(request)});
}

void MainMeetingManager::inviteMember() { tellHost(&HostCallback::OnInviteMember); }

}  // namespace client_mirel
