#include <glog/logging.h>

#include "ConferenceManager/conference_service.h"
#include "manager/main_meeting_manager.h"
#include "manager/meeting_config_keys.h"
#include "manager/payload.h"

namespace client_mirel {
namespace {

using namespace MeetingConfigKeys;
using Config = OVUISDK::OVUISDKMeetingConfig;

struct Rule {
  const char* name;
  bool Config::*flag;
};

/// The rules that the screens hear about as if each had just been switched.
constexpr Rule kReplayedRules[] = {
    {kNeedApplyTalk, &Config::need_apply_talk},         {kAllNoTalk, &Config::all_no_talk},
    {kAllMemberSpeech, &Config::all_member_speech},     {kMeetingRecord, &Config::meeting_record},
    {kMeetingToLive, &Config::meeting_to_live},         {kAllowCallOthers, &Config::allow_call_others},
    {kAllowInviteOthers, &Config::allow_invite_others},
};

constexpr char kLogTag[] = "[MainMeetingManager] ";

bool NamesMember(const std::string& user_id) { return !user_id.empty() && user_id != "0"; }

}  // namespace

void MainMeetingManager::updateHostConfig(const Config& rules) {
  LOG(INFO) << kLogTag << "enter updateHostConfig";
  settings_.Take(rules);
  LOG(INFO) << kLogTag << "b_master_: " << isMaster();
  LOG(INFO) << kLogTag << "meeting_config_.host_user_id: " << meeting_config_.host_user_id;
  LOG(INFO) << kLogTag << "meeting_config_.user_id: " << meeting_config_.user_id;
  takeRulesFromConfig();
  updates_.center_refresh_ = true;

  for (const Rule& rule : kReplayedRules) {
    actionMeetingConfig("", rule.name, OnOff(rules.*rule.flag), gui_config_.meeting_code);
  }
  if (OVFeedClient* own = getPublisher()) {
    LOG(INFO) << kLogTag << "meeting_config_.mute_audio = " << meeting_config_.mute_audio;
    own->muteAudio(meeting_config_.mute_audio, true);
    LOG(INFO) << kLogTag << "meeting_config_.mute_video = " << meeting_config_.mute_video;
    own->muteVideo(meeting_config_.mute_video, true);
  }
  LOG(INFO) << kLogTag << "leave updateHostConfig";
}

void MainMeetingManager::actionMeetingConfig(const std::string& user_id, const std::string& key,
                                             const std::string& value, const std::string& extra) {
  live_.actionMeetingLiveConfig(key, value, extra);
  const ConfigMessage message{user_id, key, value, value == kOn};
  if (extra != gui_config_.meeting_code || !inRoom()) return;

  applyConfigForAnyRole(message);
  if (isMaster()) {
    applyConfigAsMaster(message);
  } else {
    applyConfigAsMember(message);
  }
}

void MainMeetingManager::applyConfigForAnyRole(const ConfigMessage& message) {
  const std::string& key = message.key;
  if (rights_.RecordAnnounced(key, message.on)) return;
  if (key == kChangeHostVersionNotSupportFail) {
    showMeetingToast(message.value);
  } else if (key == kMeetingToLive || key == kMeetingRecord) {
    applyBroadcastSwitch(message);
  } else if (key == kLiveUserNum) {
    notifyUpdateMeetingLiveNum(MakeVariantMap({{"live_num", message.value}}));
  } else if (key == kJoinMeeting) {
    tellHost(&HostCallback::OnRequestMemberList);
  } else if (key == kChangeHost && NamesMember(message.value)) {
    changeHost(message.value);
  }
}

void MainMeetingManager::applyBroadcastSwitch(const ConfigMessage& message) {
  const bool live = message.key == kMeetingToLive;
  if (isMaster() && message.value == kFail) {
    const bool on =
        settings_.Refused(live ? MeetingSettings::Broadcast::kLive : MeetingSettings::Broadcast::kRecord);
    notifyMeetingOperateFail(MakeVariantMap({{"key", message.key}}));
    if (live) notifyLiveOpenStatus(MakeVariantMap({{"live_open", on}}));
  } else if (live) {
    showToastOfKey(message.on ? "meeting_toast_host_open_live" : "meeting_toast_host_close_live");
    notifyLiveOpenStatus(MakeVariantMap({{"live_open", message.on}}));
  } else {
    notifyMeetingRecordStatus(MakeVariantMap({{"record_open", message.on}}));
  }
}

void MainMeetingManager::applyConfigAsMaster(const ConfigMessage& message) {
  const std::string& key = message.key;
  if (rights_.TakeOwnSwitch(key, message.on)) return;
  if (key == kMeetingLiveUrl) {
    notifyOpenLiveShareSuccess(nullptr);
  } else if (key == kAllowInviteOthersFromChangeHost) {
    rights_.SetInviteOther(message.on);
  } else if (key == kAllowCallOthersFromChangeHost) {
    rights_.SetCallOther(message.on);
  }
}

void MainMeetingManager::applyConfigAsMember(const ConfigMessage& message) {
  if (message.key == kLockMember) {
    const OVFeedClient* client = roster_.getClientWithUserId(message.user_id);
    message.on ? grid_.lockClient(client) : grid_.unlockClient(client);
    showToastOfKey(message.on ? "meeting_toast_host_open_lock_user" : "meeting_toast_host_close_lock_user");
  } else if (message.key == kMeetingEnd) {
    notifyMeetingFinished(MakeVariantMap());
    leaveMeeting();
  } else if (!NamesMember(message.user_id)) {
    applyMeetingWideConfig(message);
  } else if (!getPublisher()) {
    return;
  } else if (message.user_id == ownUserId()) {
    applyOwnConfig(message);
  } else {
    announceOthersConfig(message);
  }
}

void MainMeetingManager::applyMeetingWideConfig(const ConfigMessage& message) {
  const std::string& key = message.key;
  const bool on = message.on;
  if (key == kAllMemberMicrophone) {
    if (!on) showToastOfKey("meeting_toast_host_close_all_microphone");
  } else if (key == kNeedApplyTalk) {
    rights_.SetNeedApplyTalk(on);
    if (on) showToastOfKey("meeting_toast_host_open_need_apply_speak");
  } else if (key == kAllMemberCamera) {
    applyCameraOrder(message);
  } else if (key == kAllNoTalk) {
    rights_.SetNoTalk(on);
  } else if (key == kAllMemberSpeech) {
    grid_.speakerOpen(on);
    showToastOfKey(on ? "meeting_toast_host_open_speech_mode" : "meeting_toast_host_close_speech_mode");
  } else if (key == kAllowInviteOthers) {
    rights_.SetInviteOther(on);
    showToastOfKey(on ? "meeting_toast_host_open_allow_invite_others"
                      : "meeting_toast_host_close_allow_invite_others");
  } else if (key == kAllowCallOthers) {
    rights_.SetCallOther(on);
    showToastOfKey(on ? "meeting_toast_host_open_allow_call_others"
                      : "meeting_toast_host_close_allow_call_others");
  } else if (key == kSortMember) {
    sortMembers(message.value);
  }
}

void MainMeetingManager::applyOwnConfig(const ConfigMessage& message) {
  if (message.key == kMemberMicrophone) {
    applyMicrophoneOrder(message.on);
  } else if (message.key == kMemberCamera) {
    applyCameraOrder(message);
  } else if (message.key == kMemberRemoved) {
    notifyUserRemoved(MakeVariantMap());
    leaveMeeting();
  }
}

void MainMeetingManager::announceOthersConfig(const ConfigMessage& message) {
  const std::string name = roster_.getUserNameById(message.user_id);
  if (name.empty()) return;
  if (message.key == kMemberMicrophone) {
    showMemberToast(message.on ? "meeting_toast_host_open_microphone" : "meeting_toast_host_close_microphone",
                    name);
  } else if (message.key == kMemberCamera) {
    showMemberToast(message.on ? "meeting_toast_host_open_camera" : "meeting_toast_host_close_camera", name);
  }
}

// The microphone itself is switched by the mute request that comes through the meeting server.
void MainMeetingManager::applyMicrophoneOrder(bool open) {
  if (!conference_service_->IsAudioEnable()) return;
  if (!open) rights_.MicrophoneClosedByHost();
  notifyMasterOpenMicro(MakeVariantMap({{"master_open_micro", open}}));
  showToastOfKey(open ? "meeting_toast_host_open_your_microphone"
                      : "meeting_toast_host_close_your_microphone");
}

void MainMeetingManager::applyCameraOrder(const ConfigMessage& message) {
  setVideoOpenByHost(message.on);
  if (message.value == kOff) showToastOfKey("meeting_toast_host_close_your_camera");
}

MeetingRights::Effects MainMeetingManager::rightsEffects() {
  using Notice = MeetingRights::Notice;
  return {
      [this] { return isMaster(); },
      [this] { return getPublisher(); },
      [this](Notice notice, const VariantPtr& payload) {
        if (notice == Notice::kInviteRight) notifyUserInviteOther(payload);
        if (notice == Notice::kCallRight) notifyUserCalleOther(payload);
        if (notice == Notice::kNoTalk) notifyUserNoTalk(payload);
        if (notice == Notice::kNeedApplyTalk) notifyUserNeedApplyTalk(payload);
      },
      [this](bool open) { setMicroOpenStatusSelf(open); },
      [this](bool muted) { updatePublisherAudioMutedStatus(muted); },
  };
}

}  // namespace client_mirel
