/*
 * Connects render views to a stream's video track and carries them along when that track changes.
 * The `views` map records the track on which each view is registered, so that it can be taken off
 * that very one later. PlayWithView and StopPlayWithView add and remove single entries, while
 * addTrackToStream and SwitchCamera bring a new track and move all views to it.
 */
#include "RTC/engine_access.h"
#include "Stream/stream_state.h"
#include "rtcsdk/device_manager.h"

namespace OVRTCMediaSdk {
namespace {

constexpr char kSwitchedCameraLabel[] = "cameraTest";
constexpr std::size_t kLongestCameraId = 255;

}  // namespace

// A local stream shows whatever camera track the provider holds now, a remote one the track it was
// last given, which is null until then.
void* OVRTCMediaStream::State::ViewedTrack() const {
  return parameters.local ? Provider().getVideoTrack() : remote_track;
}

void OVRTCMediaStream::State::MoveViewsTo(void* track) {
  for (auto& [view, registered_on] : views) {
    Provider().unregUICallbackForVideoTrack(nullptr, registered_on, view, parameters.local);
    registered_on = track;
    // With no track the view stays in the map under null, so a later call can still register it on
    // a new one.
    if (!track) continue;
    Provider().regUICallbackForVideoTrack(nullptr, track, OVRTCMediaProvider::DeliverFrame, view,
                                          parameters.local, false);
  }
}

void OVRTCMediaStream::PlayWithView(OVRTCRenderView* view, bool flag) {
  const std::lock_guard lock(state_->mutex);
  if (!view || state_->views.count(view)) return;
  void* track = state_->ViewedTrack();
  const bool local = state_->parameters.local;
  // Only a view that the engine accepted, by returning 0, is remembered.
  if (Provider().regUICallbackForVideoTrack(nullptr, track, OVRTCMediaProvider::DeliverFrame, view, local,
                                            local && flag) == 0) {
    state_->views.emplace(view, track);
  }
}

// The view is forgotten even when its track has gone, or the next track would be given a deleted view.
void OVRTCMediaStream::StopPlayWithView(OVRTCRenderView* view) {
  const std::lock_guard lock(state_->mutex);
  const auto entry = state_->views.extract(view);
  if (entry) Provider().unregUICallbackForVideoTrack(nullptr, entry.mapped(), view, state_->parameters.local);
}

void OVRTCMediaStream::ClearAllPlay() {
  const std::lock_guard lock(state_->mutex);
  const StreamParameters& parameters = state_->parameters;
  if (parameters.local && parameters.screen && Provider().getCurrentAvengine()) return;
  state_->MoveViewsTo(nullptr);
  state_->views.clear();
  // Also clears callbacks on the current track that the map does not know of.
  Provider().unregAllUICallbackForVideoTrack(nullptr, state_->ViewedTrack(), parameters.local);
}

// A stream that is subscribed again gets a new track, and its views follow.
void OVRTCMediaStream::addTrackToStream(void* track, const std::string& stream_id) {
  const std::lock_guard lock(state_->mutex);
  state_->parameters.video = true;
  state_->remote_track = track;
  state_->video_track_id = stream_id + "v";
  if (!state_->parameters.local) state_->MoveViewsTo(track);
}

void* OVRTCMediaStream::GetStreamRemoteTrack() const {
  const std::lock_guard lock(state_->mutex);
  return state_->remote_track;
}

void OVRTCMediaStream::VideoPause() {
  // Both getters lock the mutex themselves, so it must not be held here.
  if (!isLocalStream()) Tell(CurrentPeer(), &Peer::PauseRemoteVideo, GetStreamRemoteTrack());
}

void OVRTCMediaStream::VideoResume() {
  if (!isLocalStream()) Tell(CurrentPeer(), &Peer::ResumeRemoteVideo, GetStreamRemoteTrack());
}

void OVRTCMediaStream::ChangeVideoInputDevice(const std::string& device_id) {
  if (!SwitchCamera(device_id)) OVRTCMediaDeviceManager::getInstance()->DeviceMotify();
}

bool OVRTCMediaStream::SwitchCamera(const std::string& device_id) {
  const std::lock_guard lock(state_->mutex);
  OVRTCMediaProvider& provider = Provider();
  void* stream = state_->engine_stream;
  // After the final teardown, or on a later connection, the camera must stay closed.
  if (!stream || stream != provider.getLocalStream()) return true;

  // The old track loses its callbacks and is removed from the provider before it is destroyed.
  if (void* old_track = provider.getVideoTrack()) {
    provider.unregAllUICallbackForVideoTrack(nullptr, old_track, true);
    provider.rmvVideoTrack(old_track);
    provider.destroyVideoTrack(old_track);
  }
  void* track = provider.createCameraTrack(kSwitchedCameraLabel, device_id.substr(0, kLongestCameraId));
  if (!track) return false;

  // Muted before the peer gets the track, so a switch sends no picture from a muted camera.
  if (!state_->parameters.video || provider.isCameraMuted()) provider.muteLocalVideoTrack(track);
  Tell(CurrentPeer(), &Peer::ChangeCamera, track, stream);
  Tell(CurrentPeer(), &Peer::AddVideoTrack, stream, track);
  // The track is passed explicitly, as the provider only learns of it on the next line.
  state_->MoveViewsTo(track);
  provider.SetLocalVideoTrack(track);
  state_->video_track_id = provider.GetLocalTrackIdByTrack(track);
  return true;
}

}  // namespace OVRTCMediaSdk
