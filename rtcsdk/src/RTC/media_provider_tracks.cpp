#include <glog/logging.h>

#include "RTC/engine_access.h"
#include "rtcsdk/media_setting.h"
#include "rtcsdk/render_view.h"

namespace OVRTCMediaSdk {
namespace {

constexpr int kCameraWidth = 1280;
constexpr int kCameraHeight = 720;
constexpr int kCameraFrameRate = 20;
constexpr int kScreenTrackFlags = 1;

void ForgetIfSame(std::atomic<void*>& member, void* handle) {
  member.compare_exchange_strong(handle, nullptr);
}

// The engine's own text dies with the track, which another thread may destroy.
const char* CopyOfTrackId(const GuardedSlot<Peer*>& slot, void* track) {
  thread_local std::string id;
  id.clear();
  if (track) slot.Use([track](Peer* peer) { id = peer->GetTrackId(track); });
  return id.c_str();
}

}  // namespace

void* OVRTCMediaProvider::createVideoStreamWithId(
    std::string stream_id, std::string camera_id, bool& audio, bool& video, int width, int height,
    int frame_rate, bool enable_video, bool enable_audio, bool /*enable_beautifier*/,
    int /*background_picture_index*/, bool /*background_blur_supported*/, bool /*beauty_supported*/,
    std::string /*beauty_type*/, bool /*background_blur_on_gpu*/, bool /*hand_recognition*/,
    bool /*green_screen_mode*/, std::string /*cache_path*/, std::string /*background_picture_path*/) {
  return createVideoStreamWithId(std::move(stream_id), std::move(camera_id), audio, video, width, height,
                                 frame_rate, enable_video, enable_audio);
}

void* OVRTCMediaProvider::createVideoStreamWithId(std::string stream_id, std::string camera_id, bool& audio,
                                                  bool& video, int width, int height, int frame_rate,
                                                  bool enable_video, bool enable_audio) {
  const std::lock_guard lock(stream_mutex_);
  return peer_.Ask<void*>(nullptr, [&](Peer* peer) {
    void* stream = peer->CreateLocalStream(stream_id.c_str());
    local_stream_ = stream;

    if (audio) {
      const taurel::AudioTrackOptions options = {{width, 320, height, 180, frame_rate, 5, 1, 1, 0, 1, 0, 1}};
      void* track = peer->CreateAudioTrack(("audio_" + stream_id).c_str(), options);
      audio = track != nullptr;
      if (track) {
        audio_track_ = track;
        if (!enable_audio) muteLocalAudioTrack(track);
        peer->AddAudioTrack(stream, track);
      }
    }

    camera_muted_ = !enable_video;
    if (video) {
      void* track = createCameraTrack("video_" + stream_id, camera_id);
      video = track != nullptr;
      if (track) {
        video_track_ = track;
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
  return Ask<void*>(peer_, nullptr, &Peer::CreateVideoTrack, track_id.c_str(), camera_id.c_str(),
                    kCameraWidth, kCameraHeight, kCameraFrameRate, 0, 0);
}

void* OVRTCMediaProvider::createScreenStreamWithId(const std::string& stream_id) {
  return CreateScreenStream(stream_id, [](Peer* peer, const char* track_id, int frame_rate) {
    return peer->CreateScreenTrack(track_id, frame_rate, kScreenTrackFlags);
  });
}

void* OVRTCMediaProvider::createScreenStreamWithId(const std::string& stream_id, std::int64_t window_id,
                                                   bool is_screen, const std::string& title) {
  return CreateScreenStream(stream_id, [&](Peer* peer, const char* track_id, int frame_rate) {
    return peer->CreateScreenTrack(track_id, frame_rate, kScreenTrackFlags, window_id, is_screen,
                                   title.c_str());
  });
}

void* OVRTCMediaProvider::CreateScreenStream(
    const std::string& stream_id, const std::function<void*(Peer*, const char*, int)>& make_track) {
  return peer_.Ask<void*>(nullptr, [&](Peer* peer) {
    void* stream = peer->CreateLocalStream(stream_id.c_str());
    void* track =
        make_track(peer, ("screen_" + stream_id).c_str(), OVRTCMediaSetting::GetInstance()->GetMSFps());
    screen_stream_ = stream;
    screen_track_ = track;
    peer->AddVideoTrack(stream, track);
    return stream;
  });
}

void OVRTCMediaProvider::muteLocalAudioTrack(void* track) { Tell(peer_, &Peer::MuteTrack, track, true); }
void OVRTCMediaProvider::unmuteLocalAudioTrack(void* track) { Tell(peer_, &Peer::MuteTrack, track, false); }
void OVRTCMediaProvider::muteLocalVideoTrack(void* track) { MuteCameraTrack(track, true); }
void OVRTCMediaProvider::unmuteLocalVideoTrack(void* track) { MuteCameraTrack(track, false); }

void OVRTCMediaProvider::MuteCameraTrack(void* track, bool mute) {
  if (track == video_track_) camera_muted_ = mute;
  Tell(peer_, &Peer::MuteTrack, track, mute);
}

int OVRTCMediaProvider::rmvAudiotrack(void* track) {
  return Ask(peer_, kEngineFailure, &Peer::RemoveAudioTrack, getLocalStream(), track);
}

int OVRTCMediaProvider::rmvVideoTrack(void* track) {
  return Ask(peer_, kEngineFailure, &Peer::RemoveVideoTrack, getLocalStream(), track);
}

int OVRTCMediaProvider::rmvScreenTrack(void* track) {
  return Ask(peer_, kEngineFailure, &Peer::RemoveVideoTrack, getScreenStream(), track);
}

void OVRTCMediaProvider::destroyAudioTrack(void* track) {
  ForgetIfSame(audio_track_, track);
  Tell(peer_, &Peer::DestroyAudioTrack, track);
}

void OVRTCMediaProvider::destroyVideoTrack(void* track) {
  ForgetIfSame(video_track_, track);
  ForgetIfSame(screen_track_, track);
  Tell(peer_, &Peer::DestroyVideoTrack, track);
}

void OVRTCMediaProvider::destroyScreenTrack(void* track) {
  screen_track_ = nullptr;
  destroyVideoTrack(track);
}

void OVRTCMediaProvider::destroyStream(void* stream) {
  ForgetIfSame(local_stream_, stream);
  ForgetIfSame(screen_stream_, stream);
  Tell(peer_, &Peer::DestroyStream, stream);
}

void OVRTCMediaProvider::destroyCurStream() { destroyStream(local_stream_); }

const char* OVRTCMediaProvider::GetLocalTrackIdByTrack(void* track) { return CopyOfTrackId(peer_, track); }
const char* OVRTCMediaProvider::GetLocalAudioTrackIdByTrack(void* track) {
  return CopyOfTrackId(peer_, track);
}

// The capture must end even when the stream was unpublished, and so destroyed, first.
void OVRTCMediaProvider::stopScreenShare() {
  if (void* track = screen_track_) {
    rmvScreenTrack(track);
    destroyScreenTrack(track);
  }
}

void OVRTCMediaProvider::disConnectCurVideo() {
  const std::lock_guard lock(stream_mutex_);
  stopScreenShare();
  if (void* track = video_track_) {
    unregAllUICallbackForVideoTrack(nullptr, track, true);
    rmvVideoTrack(track);
    destroyVideoTrack(track);
  }
  if (void* track = audio_track_) {
    rmvAudiotrack(track);
    destroyAudioTrack(track);
  }
  if (void* stream = local_stream_) {
    Tell(peer_, &Peer::RemoveStream, stream);
    destroyStream(stream);
  }
}

int OVRTCMediaProvider::regUICallbackForVideoTrack(void* /*unused*/, void* track,
                                                   taurel::FrameCallback callback, void* user, bool local,
                                                   bool flag) {
  {
    const std::lock_guard lock(viewed_tracks_mutex_);
    viewed_tracks_.insert(track);
  }
  return Ask(peer_, kEngineFailure, &Peer::RegisterFrameCallback, track, std::move(callback), user, local,
             flag);
}

int OVRTCMediaProvider::unregUICallbackForVideoTrack(void* /*unused*/, void* track, void* user, bool local) {
  return Ask(peer_, kEngineFailure, &Peer::UnregisterFrameCallback, track, user, local);
}

int OVRTCMediaProvider::unregAllUICallbackForVideoTrack(void* /*unused*/, void* track, bool local) {
  return Ask(peer_, kEngineFailure, &Peer::UnregisterAllFrameCallbacks, track, local);
}

void OVRTCMediaProvider::DeliverFrame(std::unique_ptr<taurel::VideoFrame> frame, void* view) {
  static_cast<OVRTCRenderView*>(view)->RenderView(std::move(frame));
}

}  // namespace OVRTCMediaSdk
