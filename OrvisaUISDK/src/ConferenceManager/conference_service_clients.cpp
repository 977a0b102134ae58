#include <glog/logging.h>

#include <algorithm>

#include "ConferenceManager/conference_state.h"
#include "rtcsdk/media_connection.h"

namespace {

constexpr char kMixedStreamKey[] = "main";
constexpr size_t kMostSmallClients = 4;
constexpr int kEngineOnlineCountVariable = 1;

bool IsPresent(const OVFeedClient* client) { return client && (client->isOnline() || client->hasRTCMedia()); }

}  // namespace

/// `set_up` runs for a new client only, before other threads can find it.
OVFeedClient* OVConferenceService::FindOrMakeClient(const std::string& key,
                                                    const std::function<void(OVFeedClient&)>& set_up) {
  if (OVFeedClient* const known = clients_.Find(key)) return known;
  auto client = std::make_unique<OVFeedClient>();
  client->key = key;
  client->appointmentId = appointment_id_;
  client->service = this;
  if (set_up) set_up(*client);
  return clients_.Add(std::move(client));
}

void OVConferenceService::AddParticipant(const OVParticipant& participant) {
  if (participant.memberType == OVParticipant::kMemberTypeExternal && !participant.email.empty()) return;
  Run([&] {
    OVFeedClient* const client = FindOrMakeClient(participant.memberUUID, [&](OVFeedClient& made) {
      made.UpdateParticipant([&](OVParticipant& record) { record = participant; });
    });
    client->TakeServerRecord(participant);
    if (client->key == state_->settings.member_uuid && !own_client_) {
      client->local = true;
      client->streamVideo = true;
      client->SetEmployeeId(UserId());
      own_client_ = client;
    }

    // A list can be older than the user's last click, so it never opens their microphone or camera.
    if (const OVCallState& state = participant.callState; state.online == 1) {
      const bool video_muted = state.hasVideo != 1 || state.vmute != 0;
      const bool audio_muted = state.mute == 1;
      if (video_muted || !client->local) client->muteVideo(video_muted, false);
      if (audio_muted || !client->local) client->muteAudio(audio_muted, false);
    }
    LOG(INFO) << "OVConferenceService::AddParticipant ID: " << participant.memberUUID;
    AddClient(client);
  });
}

void OVConferenceService::AddClient(OVFeedClient* client) {
  LOG(INFO) << "OVConferenceService::AddClient. ";
  LOG(INFO) << "OVConferenceService::AddClient: " << client->key;
  NotifyAddClient(client);
}

void OVConferenceService::RemoveClient(OVFeedClient* client) {
  LOG(INFO) << "OVConferenceService::RemoveClient. ";
  if (!client) return;
  LOG(INFO) << "OVConferenceService::RemoveClient: " << client->key;
  Run([&] { NotifyRemoveClient(client); });
}

void OVConferenceService::CloseClient(OVFeedClient* client) {
  if (client && !client->local) client->ResetStatus();
}

void OVConferenceService::ResetFloorChangeToDefault() {
  for (OVFeedClient* const client : Clients()) client->floorChange = false;
}

void OVConferenceService::UpdateRenderViewContent(OVFeedClient* client) {
  LOG(INFO) << "UpdateRenderViewContent" << client->participant().displayName;
  Run([&] { NotifyUpdateRenderViewContent(client); });
}

OVFeedClient* OVConferenceService::GetClientWithRoomId(const std::string& id) const {
  return clients_.First(
      [&](const OVFeedClient& client) { return client.isMeetingRoom() && client.participant().empId == id; });
}

std::vector<OVFeedClient*> OVConferenceService::MediaOrOnlineClients() const {
  return clients_.Select([](const OVFeedClient& client) {
    return IsPresent(&client) && !(client.local && client.isShareScreen());
  });
}

std::vector<OVFeedClient*> OVConferenceService::MemberList() const {
  return clients_.Select(
      [](const OVFeedClient& client) { return !client.isShareScreen() && client.key != kMixedStreamKey; });
}

std::vector<OVFeedClient*> OVConferenceService::ParticipantWithOnline(bool online) {
  auto found = clients_.Select(
      [&](const OVFeedClient& client) { return !client.isShareScreen() && client.isOnline() == online; });
  const auto rooms_end =
      std::stable_partition(found.begin(), found.end(), std::mem_fn(&OVFeedClient::isMeetingRoom));
  std::reverse(found.begin(), rooms_end);
  if (online) {
    Post([this, count = static_cast<int>(found.size())] {
      if (connection_) connection_->SetConfigIntVar(kEngineOnlineCountVariable, count);
    });
  }
  return found;
}

int32_t OVConferenceService::ParticipantWithUnMutedNum() {
  const auto online = ParticipantWithOnline(true);
  return static_cast<int32_t>(std::count_if(online.begin(), online.end(), [this](const OVFeedClient* client) {
    return client != own_client_ && !client->audioMuted;
  }));
}

bool OVConferenceService::IsJustSelfInMeeting() const {
  return !clients_.First([](const OVFeedClient& client) {
    return !client.local && !client.isShareScreen() && client.isOnline();
  });
}

OVFeedClient* OVConferenceService::ShareScreenLocalClient() const {
  return clients_.First([](const OVFeedClient& client) {
    return client.local && client.isShareScreen() && client.GetMediaStream();
  });
}

OVFeedClient* OVConferenceService::ShareScreenRemoteClient() const {
  return clients_.First([](const OVFeedClient& client) {
    return !client.local && client.isShareScreen() && client.hasRTCMedia();
  });
}

OVFeedClient* OVConferenceService::ShareFeed() const {
  OVFeedClient* const own_share = ShareScreenLocalClient();
  return own_share ? own_share : ShareScreenRemoteClient();
}

OVFeedClient* OVConferenceService::FloorChangeClient() const {
  return clients_.First(
      [](const OVFeedClient& client) { return !client.local && client.floorChange && client.isOnline(); });
}

OVFeedClient* OVConferenceService::RoomClient() const {
  return clients_.First([](const OVFeedClient& client) {
    return !client.local && client.isMeetingRoom() && client.isOnline();
  });
}

OVFeedClient* OVConferenceService::DefaultClient() const {
  OVFeedClient* const remote = clients_.First([](const OVFeedClient& client) {
    return !client.local && client.hasRTCMedia() && (client.key == kMixedStreamKey || client.isOnline());
  });
  return remote ? remote : OwnClient();
}

OVFeedClient* OVConferenceService::DisplayClientAutomatically() {
  OVFeedClient* chosen = clicked_client_;
  if (!IsPresent(chosen)) chosen = locked_client_;
  if (!IsPresent(chosen)) chosen = ShareScreenRemoteClient();
  if (!chosen) chosen = FloorChangeClient();
  if (!chosen) chosen = RoomClient();
  if (!chosen) chosen = DefaultClient();
  DisplayClientOnMain(chosen);
  return chosen;
}

void OVConferenceService::LockedClientFeed(OVFeedClient* client) {
  if (OVFeedClient* const previous = locked_client_.exchange(client)) previous->locked = false;
  if (client) client->locked = true;
}

void OVConferenceService::ClickedClientFeed(OVFeedClient* client) {
  Run([&] {
    clicked_client_ = client;
    StartClickedFeedTimer();
    DisplayClientAutomatically();
  });
}

void OVConferenceService::StartClickedFeedTimer() {
  clicked_feed_timer_.StartOnce(timings_.clicked_feed, [this] {
    clicked_client_ = nullptr;
    DisplayClientAutomatically();
  });
}

std::vector<OVFeedClient*> OVConferenceService::SmallClients() {
  std::vector<OVFeedClient*> small;
  const auto listed = [&](OVFeedClient* client) {
    return std::count(small.begin(), small.end(), client) > 0;
  };
  const auto has_room = [&] { return small.size() < kMostSmallClients; };
  const auto show = [&](OVFeedClient* client) {
    if (!has_room() || listed(client) || !IsPresent(client)) return;
    small.push_back(client);
    const bool sends_video = client->hasRTCMedia() && (client->isShareScreen() || client->isVideoEnabled());
    if (sends_video && !client->streamVideo) StreamVideo(client, true);
  };

  Run([&] {
    if (!state_->media.webrtc_up) return;
    if (own_client_) small.push_back(own_client_);
    show(ShareScreenRemoteClient());
    show(FloorChangeClient());
    const auto remote = clients_.Select([](const OVFeedClient& client) { return !client.local; });
    for (OVFeedClient* const client : remote) {
      if (!client->key.empty()) show(client);
    }
    for (OVFeedClient* const client : remote) {
      if (listed(client)) continue;
      if (has_room() && client->isCalling()) small.push_back(client);
      if (!has_room() && client->hasRTCMedia() && client->isVideoEnabled() && client->streamVideo)
        StreamVideo(client, false);
    }
  });
  return small;
}

bool OVConferenceService::IsInSmallClients(const OVFeedClient* client) {
  const auto small = SmallClients();
  return std::find(small.begin(), small.end(), client) != small.end();
}
