#include <glog/logging.h>

#include "ConferenceManager/conference_service.h"
#include "manager/main_voip_manager.h"
#include "manager/payload.h"

namespace client_mirel {
namespace {

VariantPtr Reconnecting(bool waiting, const OVFeedClient& client) {
  return MakeVariantMap({{"b_reconnect", waiting}, {"b_self", client.local.load()}});
}

}  // namespace

void MainVoipManager::registerServiceCallbacks() {
  using Self = MainVoipManager;
  OVConferenceService& service = *conference_service_;
  service.RegEnterRoomSuccess([entered = relay(&Self::enterRoomSuccess)] {
    LOG(INFO) << "MainVoipManager::joinVoip enterRoomSuccess Call Back";
    entered();
  });
  service.RegLeaveRoomWithReason(relay(&Self::leaveRoomWithReason, Delivery::kQueued));
  service.RegNetWeak(relay(&Self::netWeak));
  service.RegExecVideoDependNet(relay(&Self::execVideoDependNet));
  service.RegNetConnectStatus(relay(&Self::netConnectStatus));
  service.RegChangeVideoInput(relay(&Self::changeVideoInput));
  service.RegAddClient(relay(&Self::addClient));
  service.RegRemoveClient(relay(&Self::removeClient));
  service.RegStateCallBack(relay(&Self::stateCallBack));
  service.RegRefreshJoin(relay(&Self::refreshJoin));
  service.RegDeviceInitSuccess(relay(&Self::deviceInitSuccess));
}

void MainVoipManager::enterRoomSuccess() {
  if (b_voip_finish_) return;
  LOG(INFO) << "MainVoipManager::enterRoomSuccess";
  tellHost(&HostCallback::OnEnterRoomSuccess, kCallSession, callId());
  notifyEnterSuccess(nullptr);
  showOwnPreview();
  refreshScreens();
}

void MainVoipManager::showOwnPreview() {
  if (self_client_ && self_info_.camera_open && conference_service_->IsCameraEnable()) {
    notifySelfRenderCallBack(MakeVariantMap({{"self_render", self_client_}}));
  }
}

void MainVoipManager::deviceInitSuccess() {
  tellHost(&HostCallback::OnDeviceInitSuccess, kCallSession, callId(), conference_service_->IsAudioEnable(),
           conference_service_->IsAudioOutEnable(),
           self_info_.camera_open && conference_service_->IsCameraEnable());
}

void MainVoipManager::netWeak(OVFeedClient* client) {
  LOG(INFO) << "MainVoipManager::netWeak";
  if (!client || !client->local) return;
  notifyVoipToast(MakeVariantMap(
      {{"messageType", true}, {"message", getLocalizedString("meeting_toast_your_net_weak")}}));
}

void MainVoipManager::execVideoDependNet(OVFeedClient* client, bool open) {
  LOG(INFO) << "MainVoipManager::execVideoDependNet";
  if (client && !client->local) client->networkVideo = open;
}

void MainVoipManager::refreshJoin() { LOG(INFO) << "MainVoipManager::refreshJoin"; }

void MainVoipManager::takeClient(OVFeedClient* client) {
  (client->local ? self_client_ : peer_client_) = client;
  // No event follows for a camera that was off before this side arrived, or that does not exist.
  if (!client->local && client->videoMuted) peer_info_.camera_open = false;
}

void MainVoipManager::addClient(OVFeedClient* client) {
  if (b_voip_finish_ || !client || client->key.empty()) return;
  takeClient(client);
  if (!b_voip_connected_) return;
  // The window polls only for the first stream. A peer who comes back has a new one, held back too.
  if (!client->local && client->hasRTCMedia() && !client->streamVideo && peer_info_.camera_open) {
    conference_service_->StreamVideo(client, true);
  }
  if (std::exchange(client->local ? b_self_reconnecting_ : b_peer_reconnecting_, false)) {
    notifyVoipWaitingConnectCallBack(Reconnecting(false, *client));
  }
}

void MainVoipManager::removeClient(OVFeedClient* client) {
  if (b_voip_finish_ || !b_voip_connected_ || !client || client->key.empty()) return;
  (client->local ? b_self_reconnecting_ : b_peer_reconnecting_) = true;
  notifyVoipWaitingConnectCallBack(Reconnecting(true, *client));
}

void MainVoipManager::stateCallBack(const VariantPtr& state) {
  auto* client = static_cast<OVFeedClient*>(Entry(state, "client").asVoidPt());
  const std::int64_t event = Entry(state, "event").asInt64();
  if (b_voip_finish_ || !client) return;
  if (event == kClientOnline) {
    clientOnline(client);
  } else if (event == kClientOffline) {
    LOG(INFO) << "MainVoipManager::OVUISDKUserStatusEventOffline " << (client->local ? "Self" : "Peer");
  } else if (event == kClientAudioMute || event == kClientAudioUnmute) {
    mediaChanged(client, kAudioMedia, event == kClientAudioUnmute);
  } else if (event == kClientVideoMute || event == kClientVideoUnmute) {
    mediaChanged(client, kVideoMedia, event == kClientVideoUnmute);
  }
}

void MainVoipManager::clientOnline(OVFeedClient* client) {
  LOG(INFO) << "MainVoipManager::OVUISDKUserStatusEventOnline " << (client->local ? "Self" : "Peer");
  takeClient(client);
  if (client->local) {
    showOwnPreview();
    if (b_voip_connected_) refreshScreens();
    return;
  }
  refreshScreens();
  if (peer_client_) tellHost(&HostCallback::OnVoipPeerStateChanged, callId(), peer_info_.user_id);
}

void MainVoipManager::mediaChanged(OVFeedClient* client, MediaKind kind, bool open) {
  // Read first: the host may end the call inside its callback, which frees the client.
  const bool own = client->local;
  const std::string participant = client->participantUUID();
  if (own && std::exchange(b_self_media_switched_, false)) {
    tellHost(&HostCallback::OnMediaStateChanged, kCallSession, callId(), kind, open);
  }
  OVFeedClient* known = own ? self_client_ : peer_client_;
  if (!known || known->participantUUID() != participant) return;

  VoipUserInfo& party = own ? self_info_ : peer_info_;
  (kind == kAudioMedia ? party.micro_open : party.camera_open) = open;
  if (!own && kind == kVideoMedia) conference_service_->StreamVideo(known, open);
  refreshScreens();
}

}  // namespace client_mirel
