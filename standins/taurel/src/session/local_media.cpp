/*
 * Keeps the local streams and tracks behind handles and passes each change on to the streams.
 * Publishing, attaching, layer switches, a new offer and the state of the path all end in
 * UpdateEncoders, which lets every stream start or stop its encoders to match. Changes to what is
 * published also go to `on_change`, so that a new offer can be made.
 */
#include "session/local_media.h"

#include "core/freed_memory.h"
#include "session/token.h"

namespace taurel {

StreamHandle LocalMedia::CreateStream(std::string id) {
  return streams_.try_emplace(NewToken(), std::move(id), audio_, handlers_.send_rtp).first->first;
}

// Asking for the state a stream is already in succeeds but does not trigger `on_change` again.
bool LocalMedia::Publish(StreamHandle handle, bool published) {
  LocalStream* stream = Lookup(streams_, handle);
  if (stream && stream->published() != published) {
    stream->set_published(published);
    UpdateEncoders();
    handlers_.on_change();
  }
  return stream;
}

void LocalMedia::DestroyStream(StreamHandle stream) {
  // Unpublishing first stops the encoders and announces the change while the stream still exists.
  Publish(stream, false);
  streams_.erase(stream);
}

TrackHandle LocalMedia::AdoptTrack(std::unique_ptr<LocalTrack> track) {
  return tracks_.emplace(NewToken(), std::move(track)).first->first;
}

LocalTrack* LocalMedia::FindTrack(TrackHandle handle) {
  const auto* track = Lookup(tracks_, handle);
  return track ? track->get() : nullptr;
}

bool LocalMedia::Attach(StreamHandle stream_handle, TrackHandle track_handle) {
  LocalStream* stream = Lookup(streams_, stream_handle);
  LocalTrack* track = FindTrack(track_handle);
  if (!stream || !track) return false;
  // Only a first track of its kind brings new SSRCs. Swapping one microphone for another keeps the
  // SSRC, so no new offer is needed, but the encoder still has to be started for the new track.
  if (stream->Attach(*track) && stream->published()) handlers_.on_change();
  UpdateEncoders();
  return true;
}

bool LocalMedia::Detach(StreamHandle stream_handle, TrackHandle track_handle) {
  LocalStream* stream = Lookup(streams_, stream_handle);
  const LocalTrack* track = FindTrack(track_handle);
  return stream && track && stream->Detach(*track);
}

void LocalMedia::DestroyTrack(TrackHandle handle) {
  // Streams hold plain pointers to tracks and their encoders use them, so every stream must let go
  // before the track is erased.
  for (const auto& [stream, unused] : streams_) Detach(stream, handle);
  const auto found = tracks_.find(handle);
  if (found == tracks_.end()) return;
  // Read before the erase, which destroys the track.
  const bool screen = found->second->kind() == LocalTrack::Kind::kScreen;
  tracks_.erase(found);
  // A share's capture and encoder free tens of megabytes in blocks that malloc keeps in its arenas, where
  // smaller blocks settle between them, so that each share leaves more behind.
  if (screen) ReturnFreedMemory();
}

// A screen has the single layer 0, a camera a small and a main one. Any other pair gives false and
// changes nothing.
bool LocalMedia::SwitchLayer(int kind, int layer, bool on) {
  if (kind == kVideoScreen && layer == 0) {
    switches_.screen = on;
  } else if (kind == kVideoCamera && (layer == kLayerSmall || layer == kLayerMain)) {
    (layer == kLayerMain ? switches_.main : switches_.small) = on;
  } else {
    return false;
  }
  UpdateEncoders();
  return true;
}

void LocalMedia::SetOffer(Description offer) {
  offer_ = std::move(offer);
  // Comes before UpdateEncoders, because a small layer can be encoded only once it has its SSRCs.
  for (auto& [handle, stream] : streams_) stream.AdoptSmallLayer(offer_);
  UpdateEncoders();
}

void LocalMedia::SetSending(bool sending) {
  sending_ = sending;
  UpdateEncoders();
}

// Can be called at any time, as encoders that already match are left running. While not sending,
// streams get a null offer, which stops them all.
void LocalMedia::UpdateEncoders() {
  for (auto& [handle, stream] : streams_) stream.Update(sending_ ? &offer_ : nullptr, switches_);
}

std::vector<OfferedStream> LocalMedia::Describe() const {
  std::vector<OfferedStream> offered;
  for (const auto& [handle, stream] : streams_) {
    if (stream.published()) offered.push_back(stream.Describe());
  }
  return offered;
}

void LocalMedia::HandleRtcp(const RtcpContents& contents) {
  for (auto& [handle, stream] : streams_) stream.HandleRtcp(contents);
}

void LocalMedia::AddSenderReports(RtcpContents& contents) const {
  for (const auto& [handle, stream] : streams_) stream.AddSenderReports(contents);
}

// The rates add up over all streams; each stream appends its own reports.
SendRates LocalMedia::Report(std::vector<Stats>& reports) {
  SendRates rates;
  for (auto& [handle, stream] : streams_) stream.Report(reports, rates);
  return rates;
}

}  // namespace taurel
