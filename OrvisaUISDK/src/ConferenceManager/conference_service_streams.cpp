/*
 * Carries streams between the media connection and the clients that show them. A local one goes
 * from CreateLocalStream through OnStreamEventChange to its client and is then published. A remote
 * one is announced to HandleAdd, subscribed to, handed to HandleSubscribe, and later ended by
 * HandleUnSubscribe or HandleRemove. Screen shares compete: a remote share newer than the user's
 * own ends it, while an older one is held back until the user stops sharing. The numbers and ids
 * behind that choice are in state_->media.
 */
#include <glog/logging.h>

#include <algorithm>
#include <utility>

#include "ConferenceManager/conference_state.h"
#include "MeetingHttp/rlx_logger.h"
#include "MessageNotification/message_node.h"
#include "OrvisaUISDK/toast_manager.h"
#include "Utils/base64_text.h"
#include "Utils/json_values.h"
#include "rtcsdk/media_connection.h"

using nlohmann::json;

namespace {

// The record is copied out of the source before UpdateParticipant starts, so the update does not
// read one client while it changes another.
void CopyParticipant(const OVFeedClient& from, OVFeedClient& to) {
  to.UpdateParticipant([record = from.participant()](OVParticipant& target) { target = record; });
}

}  // namespace

void OVConferenceService::CreateLocalStream(const json& params) {
  // It ends here unless OnStreamEventChange gives it to a client.
  const auto stream = streams_.Keep(new Stream);
  stream->initStream(this, params);
  // Drops only the keeper's hold. If a client took the stream during initStream, it lives on
  // there; if not, the local pointer is the last owner and deletes it on return.
  streams_.Release(stream.get());
}

// Called from inside CreateLocalStream, so on the service's thread.
void OVConferenceService::OnStreamEventChange(Stream* stream, OVRTCMediaSdk::ZarvRTCStreamState state,
                                              const char* /*message*/) {
  if (state == OVRTCMediaSdk::kStreamCameraDenied) {
    OVToastManager::GetOVToastManagerInst()->GenerateNoCameraPermissionMessage();
    monitor::Event({{"value", "mediaError"}, {"errCode", "606"}, {"errMsg", "Access Camera Denied"}});
  }
  if (state != OVRTCMediaSdk::kStreamCreated) return;
  // exchange sets the flag and gives back its old value, so the notice goes out at the first
  // created stream and not again while the flag stays set.
  if (!std::exchange(state_->companion_notified, true))
    OVMessageNode::getInstance()->NotifyStartDisplayStream();
  OVFeedClient* const own = own_client_;
  // With no client to take it, the stream is left to CreateLocalStream, which lets it go.
  if (!own) return;

  if (stream->hasScreen()) {
    OVFeedClient* const share =
        FindOrMakeClient(OVFeedClient::kSharePrefix + own->key, [](OVFeedClient& made) {
          made.local = true;
          made.SetKind("screen");
        });
    CopyParticipant(*own, *share);
    // Keep returns a share in the ownership begun in CreateLocalStream. A new shared_ptr made from
    // the plain pointer would delete the stream a second time.
    share->SetMediaStream(streams_.Keep(stream));
    own->shareClient = share;
    LOG(INFO) << "OVConferenceService add share client ID: " << share->key;
    AddClient(share);
  } else {
    own->SetKind("main");
    own->SetMediaStream(streams_.Keep(stream));
  }
  if (connection_) connection_->publishStream(stream);
}

void OVConferenceService::DesktopShare() {
  Run([this] {
    // A share needs the local stream to have been made, and a repeated call does nothing while one
    // is running.
    if (!state_->media.local_stream_made || ShareScreenLocalClient()) return;
    LOG(INFO) << "desktop share";
    // Notes the last number given to an announced stream, which IsOlderThanOwnShare compares
    // against.
    state_->media.own_share_began = state_->media.announcements;
    CreateLocalStream(
        {{"screen", true}, {"local", true}, {"mtype", "screen"}, {"windowId", 0}, {"isScreen", true}});
    monitor::Action({{"value", "share"}});
    monitor::Event({{"value", "publishStream"}, {"type", "screen"}});
  });
}

void OVConferenceService::StopShare() {
  Run([this] {
    EndLocalShare();
    // Held-back shares come into view here, but not when HandleSubscribe ends the user's share,
    // since a newer remote share then takes its place.
    ShowHeldBackShares();
  });
}

void OVConferenceService::EndLocalShare() {
  OVFeedClient* const share = ShareScreenLocalClient();
  if (!share) return;
  LOG(INFO) << "stop share";
  if (connection_) {
    const auto stream = share->GetMediaStream();
    connection_->stopScreenShare(stream.get());
    connection_->unPublishStream(stream.get());
  }
  // An unpublishing that still waits its turn is carried out when the stream is deleted.
  share->DestoryMediaStream();
  // Cleared before RemoveClient, so that the own client does not point to a share that has been
  // removed.
  if (OVFeedClient* const own = own_client_) own->shareClient = nullptr;
  RemoveClient(share);
  monitor::Action({{"value", "endShare"}});
}

void OVConferenceService::HandleAdd(const json& ids) {
  // All or nothing: a single entry that is not a string drops the whole list, as the conversion to
  // strings below would throw on it. An empty array passes.
  if (!ids.is_array() || !std::all_of(ids.begin(), ids.end(), std::mem_fn(&json::is_string))) {
    LOG(WARNING) << "malformed list of new streams dropped";
  } else if (connection_) {
    // Numbers follow the order of the list: after 5 announcements, two new ids get 6 and 7. An id
    // that is announced again gets a new, higher number.
    for (const json& id : ids) state_->media.announced[id.get<std::string>()] = ++state_->media.announcements;
    connection_->subscribeStream(ids.get<std::vector<std::string>>());
  }
}

void OVConferenceService::HandleSubscribe(const OVFeedClient::StreamPtr& stream) {
  const std::string id = stream->getStreamId();
  OVFeedClient* const client = FindOrMakeClient(id, {});
  // A server that echoes one's own stream must not replace the microphone and camera with it.
  if (client->local) return;
  // The same stream may be reported again. Its setup is then skipped, but the client is still
  // added and the display brought up to date, unless the share is held back.
  if (client->GetMediaStream() != stream) {
    if (client->isShareScreen() && IsOlderThanOwnShare(id)) {
      // Its owner gives way on hearing of the user's share, the newer one; until then it stays out of sight.
      client->SetMediaStream(stream);
      state_->media.held_back_shares.insert(id);
      return;
    }
    if (client->isShareScreen()) {
      // Reached by a share that is newer than the user's, or when the user has none, in which case
      // EndLocalShare returns at once.
      SetUpRemoteShare(*client, *stream);
      EndLocalShare();
    }
    client->SetMediaStream(stream);
    // The server sends no video of a new stream until it is asked to.
    if (client->streamVideo && connection_) connection_->streamEnableVideo(stream.get(), true);
  } else if (state_->media.held_back_shares.count(id)) {
    return;
  }
  AddClient(client);
  LOG(INFO) << "OVConferenceService HandleSubscribe client ID: " << id;
  DisplayClientAutomatically();
}

bool OVConferenceService::IsOlderThanOwnShare(const std::string& stream_id) const {
  if (!ShareScreenLocalClient()) return false;
  const auto announced = state_->media.announced.find(stream_id);
  // own_share_began is the last number given before the user's share, hence <=. If it is 5, a
  // share numbered 5 is older and is held back, while number 6 is newer and ends the user's. An id
  // without a number counts as newer.
  return announced != state_->media.announced.end() && announced->second <= state_->media.own_share_began;
}

// True means that the share was held back and its stream is now given up. The callers then stop,
// as there is nothing on display to take down.
bool OVConferenceService::ForgetHeldBackShare(OVFeedClient& client) {
  if (!state_->media.held_back_shares.erase(client.key)) return false;
  client.DestoryMediaStream();
  return true;
}

void OVConferenceService::ShowHeldBackShares() {
  bool shown = false;
  // Leaves an empty set behind before the loop starts, so these ids no longer count as held back
  // and nothing called in the loop can disturb the iteration.
  for (const std::string& id : std::exchange(state_->media.held_back_shares, {})) {
    OVFeedClient* const client = GetClientWithUUID(id);
    const OVFeedClient::StreamPtr stream = client ? client->GetMediaStream() : nullptr;
    // The client or its stream may have gone in the meantime; such an id is simply forgotten.
    if (!stream) continue;
    SetUpRemoteShare(*client, *stream);
    if (client->streamVideo && connection_) connection_->streamEnableVideo(stream.get(), true);
    AddClient(client);
    shown = true;
  }
  if (shown) DisplayClientAutomatically();
}

void OVConferenceService::SetUpRemoteShare(OVFeedClient& share, const Stream& stream) {
  // An empty title leaves the name alone. One that is_base64 accepts is decoded, as U2xpZGVz to
  // Slides, and another is used as it stands.
  if (const std::string title = stream.Display(); !title.empty())
    share.SetName(is_base64(title) ? base64_decode(title) : title);
  if (OVFeedClient* const owner = GetClientWithUUID(share.participantUUID())) {
    CopyParticipant(*owner, share);
    owner->shareClient = &share;
    OVToastManager::GetOVToastManagerInst()->GenerateScreenShareMessage(owner);
  }
  // A new share overrides an earlier click. If several held-back shares are shown in a row, the
  // last one handled ends up locked.
  clicked_client_ = nullptr;
  LockedClientFeed(&share);
}

// Removal is final, so the announcement number goes too. HandleUnSubscribe keeps it, and a share
// that is subscribed to again is still judged by its first age.
void OVConferenceService::HandleRemove(const std::string& stream_id) {
  state_->media.announced.erase(stream_id);
  OVFeedClient* const client = GetClientWithUUID(stream_id);
  if (!client) return;
  if (!client->local && connection_) connection_->unsubscribeStream(stream_id);
  if (ForgetHeldBackShare(*client)) return;
  LOG(INFO) << "OVConferenceService HandleRemove client ID: " << stream_id;
  DropStream(*client, true);
  DisplayClientAutomatically();
}

void OVConferenceService::HandleUnSubscribe(const std::string& stream_id) {
  OVFeedClient* const client = GetClientWithUUID(stream_id);
  if (!client || ForgetHeldBackShare(*client)) return;
  // A local client keeps its stream here; only the display is brought up to date.
  if (!client->local) {
    LOG(INFO) << "OVConferenceService HandleUnSubscribe client ID: " << stream_id;
    DropStream(*client, false);
  }
  DisplayClientAutomatically();
}

void OVConferenceService::DropStream(OVFeedClient& client, bool toast) {
  // Both pointers must let go of the client before RemoveClient, or they would go on naming one
  // that is no longer listed.
  if (clicked_client_ == &client) clicked_client_ = nullptr;
  if (locked_client_ == &client) locked_client_ = nullptr;
  client.locked = false;
  client.DestoryMediaStream();
  const bool remote_share = client.isShareScreen() && !client.local;
  // The owner is looked up while the share is still there to give its participant id. It may have
  // left already, and then there is neither a toast nor a link to clear.
  if (OVFeedClient* const owner = remote_share ? GetClientWithUUID(client.participantUUID()) : nullptr) {
    if (toast) OVToastManager::GetOVToastManagerInst()->GenerateStopShareMessage(owner);
    owner->shareClient = nullptr;
  }
  RemoveClient(&client);
}
