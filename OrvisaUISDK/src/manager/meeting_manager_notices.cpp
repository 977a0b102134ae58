#include <glog/logging.h>

#include "ConferenceManager/conference_service.h"
#include "manager/main_meeting_manager.h"
#include "manager/payload.h"

namespace client_mirel {
namespace {

constexpr int kPromptVideoStoppedByNetwork = 8;

/// Logs on the service's thread, so that the log shows a notice that the GUI thread never ran.
template <class Callback>
auto Logged(const char* name, Callback callback) {
  return [name, callback](auto... args) {
    LOG(INFO) << "MainMeetingManager::joinMeeting  " << name << " Call Back";
    callback(args...);
  };
}

}  // namespace

void MainMeetingManager::registerServiceCallbacks() {
  using Self = MainMeetingManager;
  OVConferenceService& service = *conference_service_;
  service.RegEnterRoomSuccess(Logged("enterRoomSuccess", relay(&Self::enterRoomSuccess)));
  service.RegLeaveRoomWithReason(relay(&Self::leaveRoomWithReason, Delivery::kQueued));
  service.RegReceiveChatMsg(relay(&Self::receiveChatMsg));
  service.RegNetWeak(relay(&Self::netWeak));
  service.RegExecVideoDependNet(relay(&Self::execVideoDependNet));
  service.RegDeviceChange(relay(&Self::deviceChange));
  service.RegNetConnectStatus(relay(&Self::netConnectStatus));
  service.RegInitMeetingMinute(relay(&Self::initMeetingMinute));
  service.RegChangeVideoInput(relay(&Self::changeVideoInput));
  service.RegAddClient(Logged("addClient", relay(&Self::addClient)));
  service.RegRemoveClient(Logged("removeClient", relay(&Self::removeClient)));
  service.RegGetMaster(relay(&Self::getMaster));
  service.RegStateCallBack(relay(&Self::stateCallBack));
  service.RegDeviceInitSuccess(relay(&Self::deviceInitSuccess));
  service.RegRefreshJoin(relay(&Self::refreshJoin));
}

void MainMeetingManager::enterRoomSuccess() {
  if (!session_.phase().EnterRoom()) return;
  LOG(INFO) << "MainMeetingManager::enterRoomSuccess";
  session_.startUpdateInfoTimer();
  const VariantPtr devices = MakeVariantMap({{"b_video", conference_service_->IsCameraEnable()},
                                             {"b_audio", conference_service_->IsAudioEnable()}});
  tellHost(&HostCallback::OnEnterRoomSuccess, kMeetingSession, meeting_config_.meeting_uuid);
  notifyEnterRoomSuccessCallBack(devices);
}

void MainMeetingManager::deviceInitSuccess() {
  OVFeedClient* own = getPublisher();
  const bool camera_on = own && conference_service_->IsCameraEnable() && own->isVideoEnabled();
  tellHost(&HostCallback::OnDeviceInitSuccess, kMeetingSession, meeting_config_.meeting_uuid,
           conference_service_->IsAudioEnable(), conference_service_->IsAudioOutEnable(), camera_on);
}

void MainMeetingManager::deviceChange() { notifyDeviceChange(MakeVariantMap()); }

void MainMeetingManager::netConnectStatus(bool connected) {
  notifyNetStatusCallBack(MakeVariantMap({{"is_connect", connected}}));
}

void MainMeetingManager::netWeak(OVFeedClient* client) {
  updates_.center_update_ = true;
  if (client && client->local) showToastOfKey("meeting_toast_your_net_weak");
}

void MainMeetingManager::execVideoDependNet(OVFeedClient* client, bool open) {
  if (!client) return;
  if (!client->local) {
    client->networkVideo = open;
  } else if (!open && !client->videoMuted) {
    notifyShowPromptBoxCallback(MakeVariantMap({{"prompt_type", kPromptVideoStoppedByNetwork}}));
  }
}

void MainMeetingManager::receiveChatMsg(const std::string& source, const std::string& message) {
  if (!conference_service_->GetClientWithUUID(source)) return;
  notifyReceiveChatMsgCallBack(MakeVariantMap({{"source", source}, {"msg", message}}));
}

void MainMeetingManager::stateCallBack(const VariantPtr& state) {
  auto* client = static_cast<OVFeedClient*>(Entry(state, "client").asVoidPt());
  const std::int64_t event = Entry(state, "event").asInt64();
  if (!client || phase().finished()) return;
  // Others come and go also while the room is only joined in the background.
  const bool presence_of_other = !client->local && (event == kClientOnline || event == kClientOffline);
  if (!phase().entered() && !presence_of_other) return;

  const auto media_changed = [&](MediaKind kind, bool open) {
    updates_.right_bar_update_ = updates_.center_update_ = updates_.share_update_ = true;
    if (client->local) ownMediaChanged(*client, kind, open, state);
    // A muted camera sends black on purpose, which the tile would show until the grid's next look.
    if (kind == kVideoMedia && !open) notifyUpdateCurrentClients(state);
  };
  switch (event) {
    case kClientOnline:
      LOG(INFO) << "MainMeetingManager::stateCallBack OVUISDKUserStatusEventOnline";
      if (client->local) {
        LOG(INFO) << "MainMeetingManager::stateCallBack meeting_config_.mute_audio = "
                  << meeting_config_.mute_audio;
        client->muteAudio(meeting_config_.mute_audio, true);
      }
      if (!roster_.getClientWithUUID(client->participantUUID())) {
        LOG(INFO) << "MainMeetingManager::stateCallBack OVUISDKUserStatusEventOnline ";
        addClient(client);
      }
      break;
    case kClientOffline:
      LOG(INFO) << "MainMeetingManager::stateCallBack OVUISDKUserStatusEventOffline ";
      removeClient(client);
      break;
    case kClientAudioMute:
      media_changed(kAudioMedia, false);
      break;
    case kClientAudioUnmute:
      media_changed(kAudioMedia, true);
      break;
    case kClientVideoMute:
      media_changed(kVideoMedia, false);
      break;
    case kClientVideoUnmute:
      media_changed(kVideoMedia, true);
      break;
    case kClientStartTalking:
      grid_.StartedTalking(client);
      updateFeedClientInfo(client);
      break;
    case kClientStopTalking:
      updates_.center_update_ = true;
      updateFeedClientInfo(client);
      break;
    default:
      break;
  }
}

void MainMeetingManager::ownMediaChanged(OVFeedClient& own, MediaKind kind, bool open,
                                         const VariantPtr& state) {
  const bool audio = kind == kAudioMedia;
  if (!open) {
    own_media_.Switch(audio ? OwnMedia::Device::kMicrophone : OwnMedia::Device::kCamera, false);
  } else if (audio && !conference_service_->IsAudioEnable()) {
    own.muteAudio(true, true);
  } else if (!audio && !conference_service_->IsCameraEnable()) {
    own.muteVideo(true, true);
  }
  tellHost(&HostCallback::OnMediaStateChanged, kMeetingSession, meeting_config_.meeting_uuid, kind, open);
  notifyUserMediaState(state);
}

}  // namespace client_mirel
