/*
 * Keeps the directory of local and remote streams in step with the server's announcements and the
 * tracks that arrive, and steers what the local streams send. An announcement and its track may
 * come in either order, so both GetStreamChange and OnAddRemoteVideoTrack can create the entry for
 * an id. The directory's mutex guards the entries and the set of departed ids, which stops a late
 * track from reviving a removed stream. Events about streams go out once the directory has been
 * updated.
 */
#include <glog/logging.h>

#include <algorithm>

#include "Connection/connection_state.h"
#include "rtcsdk/device_manager.h"

namespace OVRTCMediaSdk {
namespace {

// AddAnnounced indexes these three members without a check of its own, so an entry has to pass
// here first.
bool IsAnnouncement(const Json& stream) {
  return TextMember(stream, "id") && TextMember(stream, "display") && TextMember(stream, "mtype");
}

// Returns the ids that were new.
Json AddAnnounced(StreamDirectory& streams, const Json& announced) {
  Json new_ids = Json::array();
  const std::lock_guard lock(streams.mutex);
  for (const Json& entry : announced) {
    const std::string id = entry["id"];
    LOG(INFO) << "GetStreamChange, add, stream_id:" << id;
    // A stream that comes back is no longer departed, or HandOver would refuse its track.
    streams.departed.erase(id);
    // A repeated id keeps its existing stream and is left out of the result. With "a" already
    // known, an announcement of "a" and "b" returns only "b".
    if (streams.remote.count(id)) continue;
    auto stream = std::make_unique<OVRTCMediaStream>();
    stream->dealInitParam(
        {{"id", id}, {"display", entry["display"]}, {"mtype", entry["mtype"]}, {"local", false}});
    streams.AddRemote(id, std::move(stream));
    new_ids.push_back(id);
  }
  return new_ids;
}

// Gives the track to the stream of that id, made if need be, and gives up the ownership of that stream.
// Null for a track that its stream's removal has overtaken: a new entry would hide the stream's return.
OVRTCMediaStream* HandOver(StreamDirectory& streams, const std::string& id, void* track) {
  // The caller must hold the directory's mutex, since nothing is locked here.
  OVRTCMediaStream* stream = streams.Find(id);
  if (!stream) {
    if (streams.departed.count(id)) return nullptr;
    stream = streams.AddRemote(id, std::make_unique<OVRTCMediaStream>());
    stream->setStreamId(id);
  }
  stream->addTrackToStream(track, id);
  const auto entry = streams.remote.find(id);
  // The first track for an entry releases the stream from its unique_ptr. A second track finds
  // that pointer empty and gets the same stream through the last return, with no ownership to give
  // up.
  if (entry != streams.remote.end() && entry->second.unclaimed.get() == stream)
    return entry->second.unclaimed.release();
  return stream;
}

std::string LocalTrackId(const StreamDirectory& streams, bool screen) {
  const std::lock_guard lock(streams.mutex);
  // The id is copied out while the lock is held, so the stream pointer never leaves this function.
  // Without a local stream of that kind the result is an empty text.
  const OVRTCMediaStream* stream = streams.FirstLocal(screen);
  return stream ? stream->trackId() : "";
}

}  // namespace

void OVRTCMediaConnection::GetStreamChange(Json message, bool added) {
  if (state_->hung_up) return;
  const Json& body = Member(message, "body");

  if (added) {
    const Json& announced = Member(body, "streams");
    // One bad entry rejects the whole message, before the directory is touched. An empty array
    // passes, but raises no event because it yields no new ids.
    if (!announced.is_array() || !std::all_of(announced.begin(), announced.end(), IsAnnouncement)) {
      return LogDroppedMessage("newStream needs streams with id, display and mtype");
    }
    const Json new_ids = AddAnnounced(*state_->streams, announced);
    if (!new_ids.empty()) state_->RaiseText(kRTCEventStreamAdded, new_ids);
    return;
  }

  const std::optional<std::string> id = TextMember(body, "stream");
  if (!id) return LogDroppedMessage("removeStream needs a stream");
  LOG(INFO) << "GetStreamChange, remove, stream_id:" << *id;
  std::unique_lock lock(state_->streams->mutex);
  // The id is noted even when no such stream is known, because its track may still be on the way.
  state_->streams->departed.insert(*id);
  // Extracting the node ends lookups by this id but keeps the entry alive until the method
  // returns. A stream that was never claimed is therefore destroyed only after the event has been
  // raised.
  const auto removed = state_->streams->remote.extract(*id);
  if (!removed) return;
  StreamDirectory::Lend(removed.mapped().stream, std::move(lock),
                        [this](OVRTCMediaStream* stream) { state_->Raise(kRTCEventStreamRemoved, stream); });
}

void OVRTCMediaConnection::OnAddRemoteVideoTrack(void* track, const char* stream_id, void* /*context*/) {
  if (!stream_id) return;
  LOG(INFO) << "OnAddRemoteVideoTrack,on add remote video track, stream id " << stream_id;
  // Inside the call, so that no stream is given up when there is nobody left to take it.
  state_->events.Use([&](auto* callback) {
    std::unique_lock lock(state_->streams->mutex);
    OVRTCMediaStream* handed_over = HandOver(*state_->streams, stream_id, track);
    if (!handed_over) return;
    StreamDirectory::Lend(handed_over, std::move(lock), [callback](OVRTCMediaStream* stream) {
      callback->OnConnectState(kRTCEventStreamSubscribed, stream);
    });
  });
}

void OVRTCMediaConnection::OnAddProjectionTrackSuccess(void* /*context*/) {
  LOG(INFO) << "OnAddProjectionTrackSuccess";
}

OVRTCMediaStream* OVRTCMediaConnection::findStreamByid(const std::string& stream_id) const {
  const std::lock_guard lock(state_->streams->mutex);
  return state_->streams->Find(stream_id);
}

OVRTCMediaStream* OVRTCMediaConnection::FindRemoteStreamByRemoteTrack(void* track) const {
  const std::lock_guard lock(state_->streams->mutex);
  for (const auto& [id, entry] : state_->streams->remote) {
    if (entry.stream->GetStreamRemoteTrack() == track) return entry.stream;
  }
  return nullptr;
}

std::string OVRTCMediaConnection::GetSendVideoTrackId() const {
  return LocalTrackId(*state_->streams, false);
}
std::string OVRTCMediaConnection::GetScreenVideoTrackId() const {
  return LocalTrackId(*state_->streams, true);
}
void* OVRTCMediaConnection::getLocalVideoTrack() const { return Provider().getVideoTrack(); }

void OVRTCMediaConnection::ChangeVideoInputDevice(OVRTCMediaDevice* device) {
  if (!device) return;
  {
    const std::lock_guard lock(state_->streams->mutex);
    OVRTCMediaStream* stream = state_->streams->FirstLocal(false);
    // Only a failed camera switch gets past this block to DeviceMotify, and by then the mutex is
    // free again.
    if (!stream || stream->SwitchCamera(device->id)) return;
  }
  OVRTCMediaDeviceManager::getInstance()->DeviceMotify();
}

void OVRTCMediaConnection::stopScreenShare(OVRTCMediaStream* /*stream*/) { Provider().stopScreenShare(); }

void OVRTCMediaConnection::disConnectCurVideo() { Provider().disConnectCurVideo(); }

void OVRTCMediaConnection::streamEnableVideo(OVRTCMediaStream* stream, bool on) {
  if (!stream) return;
  state_->signaling.Use([=](Signaling* signaling) {
    on ? stream->VideoResume() : stream->VideoPause();
    // The empty SDP means that no "jsep" is added, so the server gets just the flags and the
    // stream id.
    signaling->SendModifyMessageWithSDP("",
                                        {{"audio", true}, {"stream", stream->getStreamId()}, {"video", on}});
  });
}

void OVRTCMediaConnection::VideoStreamAction(bool main, bool small, bool sharing_screen, bool screen) {
  CurrentPeer().Use([=](Peer* peer) {
    // `screen` counts only while a screen is shared. With main true and the other three false, the
    // peer gets two calls: small layer off, main layer on.
    if (sharing_screen) peer->VideoStreamAction(taurel::kVideoScreen, 0, screen);
    peer->VideoStreamAction(taurel::kVideoCamera, taurel::kLayerSmall, small);
    peer->VideoStreamAction(taurel::kVideoCamera, taurel::kLayerMain, main);
  });
}

}  // namespace OVRTCMediaSdk
