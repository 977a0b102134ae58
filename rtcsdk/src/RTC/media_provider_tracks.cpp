/*
 * Creates, mutes, detaches and destroys the provider's local camera, audio and screen tracks and
 * the streams that carry them. Engine work goes through the peer slot in State, while atomics
 * beside it remember the current handles. Creation stores the handles; the rmv methods detach a
 * track from the remembered stream, and the destroy methods forget a handle before the peer is
 * told to destroy it. A track therefore has to be detached while its stream is still remembered.
 * stream_mutex keeps createVideoStreamWithId and disConnectCurVideo from overlapping.
 */
#include <glog/logging.h>

#include "RTC/provider_state.h"
#include "rtcsdk/media_setting.h"
#include "rtcsdk/render_view.h"

namespace OVRTCMediaSdk {
namespace {

// createCameraTrack opens the camera with these values; the width, height and frame rate given to
// createVideoStreamWithId go into the audio track options only.
constexpr int kCameraWidth = 1280;
constexpr int kCameraHeight = 720;
constexpr int kCameraFrameRate = 20;
constexpr int kScreenTrackFlags = 1;

// `handle` is a copy, so a failed comparison changes nothing outside. Destroying an older track
// thus leaves the handle of its replacement in place.
void ForgetIfSame(std::atomic<void*>& member, void* handle) {
  member.compare_exchange_strong(handle, nullptr);
}

// The engine's own text dies with the track, which another thread may destroy.
const char* CopyOfTrackId(const GuardedSlot<Peer*>& slot, void* track) {
  // One buffer per thread keeps the returned text valid until the same thread asks for another id.
  // A null track gives an empty text.
  thread_local std::string id;
  id.clear();
  if (track) slot.Use([track](Peer* peer) { id = peer->GetTrackId(track); });
  return id.c_str();
}

}  // namespace

// Accepts the effect settings but ignores them; the shorter overload does the work.
void* OVRTCMediaProvider::createVideoStreamWithId(
    std::string stream_id, std::string camera_id, bool& audio, bool& video, int width, int height,
    int frame_rate, bool enable_video, bool enable_audio, bool /*enable_beautifier*/,
    int /*background_picture_index*/, bool /*background_blur_supported*/, bool /*beauty_supported*/,
    std::string /*beauty_type*/, bool /*background_blur_on_gpu*/, bool /*hand_recognition*/,
    bool /*green_screen_mode*/, std::string /*cache_path*/, std::string /*background_picture_path*/) {
  return createVideoStreamWithId(std::move(stream_id), std::move(camera_id), audio, video, width, height,
                                 frame_rate, enable_video, enable_audio);
}

// `audio` and `video` are both request and answer: the caller sets them for the tracks it wants,
// and each turns false if the engine yields no such track. A failed track does not fail the call,
// so a stream without a camera is still returned.
void* OVRTCMediaProvider::createVideoStreamWithId(std::string stream_id, std::string camera_id, bool& audio,
                                                  bool& video, int width, int height, int frame_rate,
                                                  bool enable_video, bool enable_audio) {
  const std::lock_guard lock(state_->stream_mutex);
  // createCameraTrack and the mute methods enter the same peer slot again while this lambda runs
  // inside it, so the slot has to allow nested use on one thread.
  return state_->peer.Ask<void*>(nullptr, [&](Peer* peer) {
    void* stream = peer->CreateLocalStream(stream_id.c_str());
    state_->local_stream = stream;

    if (audio) {
      const taurel::AudioTrackOptions options = {{width, 320, height, 180, frame_rate, 5, 1, 1, 0, 1, 0, 1}};
      void* track = peer->CreateAudioTrack(("audio_" + stream_id).c_str(), options);
      audio = track != nullptr;
      if (track) {
        state_->audio_track = track;
        // Muted before it joins the stream, so that the stream does not start out with live sound.
        if (!enable_audio) muteLocalAudioTrack(track);
        peer->AddAudioTrack(stream, track);
      }
    }

    // Set even when no camera track is requested, so isCameraMuted answers from `enable_video`
    // alone until a mute call changes it.
    state_->camera_muted = !enable_video;
    if (video) {
      void* track = createCameraTrack("video_" + stream_id, camera_id);
      video = track != nullptr;
      if (track) {
        // Stored before the mute below, because MuteCameraTrack updates camera_muted only for the
        // track that video_track names.
        state_->video_track = track;
        if (!enable_video) muteLocalVideoTrack(track);
        peer->AddVideoTrack(stream, track);
      } else {
        LOG(ERROR) << "access camera deny.";
      }
    }
    return stream;
  });
}

void* OVRTCMediaProvider::createCameraTrack(const std::string& track_id, const std::string& camera_id) {
  return Ask<void*>(state_->peer, nullptr, &Peer::CreateVideoTrack, track_id.c_str(), camera_id.c_str(),
                    kCameraWidth, kCameraHeight, kCameraFrameRate, 0, 0);
}

void* OVRTCMediaProvider::createScreenStreamWithId(const std::string& stream_id) {
  return state_->CreateScreenStream(stream_id, [](Peer* peer, const char* track_id, int frame_rate) {
    return peer->CreateScreenTrack(track_id, frame_rate, kScreenTrackFlags);
  });
}

void* OVRTCMediaProvider::createScreenStreamWithId(const std::string& stream_id, std::int64_t window_id,
                                                   bool is_screen, const std::string& title) {
  return state_->CreateScreenStream(stream_id, [&](Peer* peer, const char* track_id, int frame_rate) {
    return peer->CreateScreenTrack(track_id, frame_rate, kScreenTrackFlags, window_id, is_screen,
                                   title.c_str());
  });
}

// Shared by both createScreenStreamWithId overloads, which differ only in how `make_track` calls
// the engine. The track id passed to it is a temporary that lives just for that call, so
// `make_track` must not keep the pointer. Unlike camera creation, this takes no stream_mutex.
void* OVRTCMediaProvider::State::CreateScreenStream(
    const std::string& stream_id, const std::function<void*(Peer*, const char*, int)>& make_track) {
  return peer.Ask<void*>(nullptr, [&](Peer* peer) {
    void* stream = peer->CreateLocalStream(stream_id.c_str());
    void* track =
        make_track(peer, ("screen_" + stream_id).c_str(), OVRTCMediaSetting::GetInstance()->GetMSFps());
    screen_stream = stream;
    screen_track = track;
    peer->AddVideoTrack(stream, track);
    return stream;
  });
}

void* OVRTCMediaProvider::getLocalStream() const { return state_->local_stream; }
void* OVRTCMediaProvider::getScreenStream() const { return state_->screen_stream; }
void* OVRTCMediaProvider::getAudioTrack() const { return state_->audio_track; }
void* OVRTCMediaProvider::getVideoTrack() const { return state_->video_track; }
void* OVRTCMediaProvider::getScreenTrack() const { return state_->screen_track; }
// Only swaps the remembered handle: the previous track is neither detached nor destroyed, and
// camera_muted keeps its value until the new track is muted or unmuted.
void OVRTCMediaProvider::SetLocalVideoTrack(void* track) { state_->video_track = track; }
bool OVRTCMediaProvider::isCameraMuted() const { return state_->camera_muted; }

void OVRTCMediaProvider::muteLocalAudioTrack(void* track) {
  Tell(state_->peer, &Peer::MuteTrack, track, true);
}
void OVRTCMediaProvider::unmuteLocalAudioTrack(void* track) {
  Tell(state_->peer, &Peer::MuteTrack, track, false);
}
void OVRTCMediaProvider::muteLocalVideoTrack(void* track) { state_->MuteCameraTrack(track, true); }
void OVRTCMediaProvider::unmuteLocalVideoTrack(void* track) { state_->MuteCameraTrack(track, false); }

// Muting any other track, such as the screen, leaves camera_muted alone.
void OVRTCMediaProvider::State::MuteCameraTrack(void* track, bool mute) {
  if (track == video_track) camera_muted = mute;
  Tell(peer, &Peer::MuteTrack, track, mute);
}

// Detaches the track but keeps its handle in State; only the destroy methods clear that. The
// stream is looked up here, so this has to run before destroyStream forgets it.
int OVRTCMediaProvider::rmvAudiotrack(void* track) {
  return Ask(state_->peer, kEngineFailure, &Peer::RemoveAudioTrack, getLocalStream(), track);
}

int OVRTCMediaProvider::rmvVideoTrack(void* track) {
  return Ask(state_->peer, kEngineFailure, &Peer::RemoveVideoTrack, getLocalStream(), track);
}

int OVRTCMediaProvider::rmvScreenTrack(void* track) {
  return Ask(state_->peer, kEngineFailure, &Peer::RemoveVideoTrack, getScreenStream(), track);
}

void OVRTCMediaProvider::destroyAudioTrack(void* track) {
  ForgetIfSame(state_->audio_track, track);
  Tell(state_->peer, &Peer::DestroyAudioTrack, track);
}

// Camera and screen tracks are both video tracks to the peer, so the handle is looked for in both
// places.
void OVRTCMediaProvider::destroyVideoTrack(void* track) {
  ForgetIfSame(state_->video_track, track);
  ForgetIfSame(state_->screen_track, track);
  Tell(state_->peer, &Peer::DestroyVideoTrack, track);
}

void OVRTCMediaProvider::destroyScreenTrack(void* track) {
  // Cleared whichever handle is passed, whereas destroyVideoTrack clears it only on a match.
  state_->screen_track = nullptr;
  destroyVideoTrack(track);
}

void OVRTCMediaProvider::destroyStream(void* stream) {
  ForgetIfSame(state_->local_stream, stream);
  ForgetIfSame(state_->screen_stream, stream);
  Tell(state_->peer, &Peer::DestroyStream, stream);
}

void OVRTCMediaProvider::destroyCurStream() { destroyStream(state_->local_stream); }

const char* OVRTCMediaProvider::GetLocalTrackIdByTrack(void* track) {
  return CopyOfTrackId(state_->peer, track);
}
const char* OVRTCMediaProvider::GetLocalAudioTrackIdByTrack(void* track) {
  return CopyOfTrackId(state_->peer, track);
}

// The capture must end even when the stream was unpublished, and so destroyed, first.
void OVRTCMediaProvider::stopScreenShare() {
  // The test is on the track rather than on screen_stream, which destroyStream may already have
  // cleared. The result of the removal is ignored so that the track is destroyed in either case; a
  // second call finds no track and does nothing.
  if (void* track = state_->screen_track) {
    rmvScreenTrack(track);
    destroyScreenTrack(track);
  }
}

void OVRTCMediaProvider::disConnectCurVideo() {
  // Held to the end so that no camera stream is created halfway through the teardown. The mutex is
  // not recursive, so nothing called from here may lock it again.
  const std::lock_guard lock(state_->stream_mutex);
  stopScreenShare();
  if (void* track = state_->video_track) {
    // Frame callbacks go first, so that no view is still registered on the track when it is
    // destroyed.
    unregAllUICallbackForVideoTrack(nullptr, track, true);
    rmvVideoTrack(track);
    destroyVideoTrack(track);
  }
  if (void* track = state_->audio_track) {
    rmvAudiotrack(track);
    destroyAudioTrack(track);
  }
  // The local stream comes last because the two removals above read its handle.
  if (void* stream = state_->local_stream) {
    Tell(state_->peer, &Peer::RemoveStream, stream);
    destroyStream(stream);
  }
}

// The track is noted in viewed_tracks before the engine is asked, and stays there even if
// registration fails or the callbacks are later removed. Repeated registrations of one track leave
// a single entry. The inner block releases the mutex before the engine call, so a callback cannot
// block on it.
int OVRTCMediaProvider::regUICallbackForVideoTrack(void* /*unused*/, void* track,
                                                   taurel::FrameCallback callback, void* user, bool local,
                                                   bool flag) {
  {
    const std::lock_guard lock(state_->viewed_tracks_mutex);
    state_->viewed_tracks.insert(track);
  }
  return Ask(state_->peer, kEngineFailure, &Peer::RegisterFrameCallback, track, std::move(callback), user,
             local, flag);
}

int OVRTCMediaProvider::unregUICallbackForVideoTrack(void* /*unused*/, void* track, void* user, bool local) {
  return Ask(state_->peer, kEngineFailure, &Peer::UnregisterFrameCallback, track, user, local);
}

int OVRTCMediaProvider::unregAllUICallbackForVideoTrack(void* /*unused*/, void* track, bool local) {
  return Ask(state_->peer, kEngineFailure, &Peer::UnregisterAllFrameCallbacks, track, local);
}

// Takes over the frame and passes it on to the view. `view` must have been made from an
// OVRTCRenderView pointer, since a cast from void* cannot adjust the address of another base or
// derived type.
void OVRTCMediaProvider::DeliverFrame(std::unique_ptr<taurel::VideoFrame> frame, void* view) {
  static_cast<OVRTCRenderView*>(view)->RenderView(std::move(frame));
}

}  // namespace OVRTCMediaSdk
