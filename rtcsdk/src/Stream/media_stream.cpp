/*
 * Runs a stream from its JSON parameters to its engine counterpart, and puts that counterpart on
 * the current peer connection or takes it off. initStream reads the parameters and creates the
 * engine stream, Publish hands it to the peer, and Withdraw removes and destroys it. Everything
 * shared sits in the State object behind its mutex, which is not recursive, so no method may call
 * another locking one while holding it. Callbacks and the directory are therefore only called
 * after unlocking.
 */
#include "rtcsdk/media_stream.h"

#include <glog/logging.h>

#include <nlohmann/json.hpp>

#include "RTC/engine_access.h"
#include "Stream/stream_directory.h"
#include "Stream/stream_state.h"

namespace OVRTCMediaSdk {
namespace {

constexpr int kCaptureWidth = 1280;
constexpr int kCaptureHeight = 720;
constexpr int kCaptureFrameRate = 30;

void* CreateScreenStream(const StreamParameters& parameters) {
  if (parameters.window_id == kWholeScreen) return Provider().createScreenStreamWithId(parameters.id);
  return Provider().createScreenStreamWithId(parameters.id, parameters.window_id, parameters.is_screen,
                                             parameters.title);
}

// The parameters are not const because the engine may change `video` during the call; initStream
// compares it with the earlier value to notice a refused camera.
void* CreateCameraStream(StreamParameters& parameters) {
  return Provider().createVideoStreamWithId(
      parameters.id, parameters.camera_id, parameters.audio, parameters.video, kCaptureWidth, kCaptureHeight,
      kCaptureFrameRate, parameters.enable_video, parameters.enable_audio, parameters.enable_beautifier,
      parameters.background_picture_index, parameters.background_blur_supported, parameters.beauty_supported,
      parameters.beauty_type, parameters.background_blur_on_gpu, parameters.hand_recognition,
      parameters.green_screen_mode, parameters.cache_path, parameters.background_picture_path);
}

}  // namespace

OVRTCMediaStream::OVRTCMediaStream() : state_(std::make_unique<State>(this)) {}

OVRTCMediaStream::~OVRTCMediaStream() {
  LOG(INFO) << "~OVRTCMediaStream";
  std::unique_lock lock(state_->mutex);
  // The directory is only copied under the lock. Forget() takes the directory's mutex, which must
  // come before this one, and may call Withdraw(), which locks this one again.
  const std::shared_ptr<StreamDirectory> directory = state_->directory.lock();
  lock.unlock();
  if (directory) directory->Forget(this);
  // Waits for a lent use that is still running. It comes after Forget(), when no lookup can find
  // the stream any more.
  state_->loans.Exchange(nullptr);
  state_->MoveViewsTo(nullptr);
}

void OVRTCMediaStream::initStream(OVRTCMediaStreamEventCallback* callback, nlohmann::json params) {
  // Runs without the mutex, since a callback may well ask the stream for its id or type, and those
  // getters lock it.
  const auto report = [this, callback](ZarvRTCStreamState state, const char* message) {
    if (callback) callback->OnStreamEventChange(this, state, message);
  };
  std::unique_lock lock(state_->mutex);
  StreamParameters& parameters = state_->parameters;
  // A stream is either a screen or a camera, so asking for both fails just as unreadable
  // parameters do.
  if (!ReadStreamParameters(params, parameters) || (parameters.screen && parameters.video)) {
    lock.unlock();
    return report(kStreamCreateFailed, "stream create failed");
  }

  OVRTCMediaProvider& provider = Provider();
  const bool wanted_camera = parameters.video;
  state_->engine_stream = parameters.screen ? CreateScreenStream(parameters) : CreateCameraStream(parameters);
  // The provider is asked for its tracks only now, as creating the stream is what sets them up.
  state_->video_track_id = provider.GetLocalTrackIdByTrack(parameters.screen ? provider.getScreenTrack()
                                                                             : provider.getVideoTrack());
  state_->audio_track_id = provider.GetLocalAudioTrackIdByTrack(provider.getAudioTrack());
  const bool camera_denied = wanted_camera && !parameters.video;
  lock.unlock();

  // A refused camera is no failure: the refusal is reported first, then the creation, and the
  // stream goes on without video.
  if (camera_denied) report(kStreamCameraDenied, nullptr);
  report(kStreamCreated, nullptr);
}

void OVRTCMediaStream::dealInitParam(const nlohmann::json& params) {
  const std::lock_guard lock(state_->mutex);
  ReadStreamParameters(params, state_->parameters);
}

// Each getter locks for a single copy, so two calls in a row may see different states.
bool OVRTCMediaStream::hasVideo() const { return state_->Parameter(&StreamParameters::video); }
bool OVRTCMediaStream::hasAudio() const { return state_->Parameter(&StreamParameters::audio); }
bool OVRTCMediaStream::hasScreen() const { return state_->Parameter(&StreamParameters::screen); }
bool OVRTCMediaStream::isLocalStream() const { return state_->Parameter(&StreamParameters::local); }
std::string OVRTCMediaStream::getStreamId() const { return state_->Parameter(&StreamParameters::id); }
std::string OVRTCMediaStream::getStreamType() const {
  return state_->Parameter(&StreamParameters::media_type);
}
std::string OVRTCMediaStream::Display() const { return state_->Parameter(&StreamParameters::display); }

// A local stream has an engine stream until Withdraw(), a remote one has a track once it was
// added.
bool OVRTCMediaStream::hasRtcMedia() const {
  const std::lock_guard lock(state_->mutex);
  return state_->engine_stream || state_->remote_track;
}

void OVRTCMediaStream::setStreamId(const std::string& id) {
  const std::lock_guard lock(state_->mutex);
  state_->parameters.id = id;
}

std::string OVRTCMediaStream::trackId() const {
  const std::lock_guard lock(state_->mutex);
  // Remote track ids derive from the stream id: "abc" has the video track "abcv" and the audio
  // track "abca".
  return state_->parameters.local ? state_->video_track_id : state_->parameters.id + "v";
}

std::string OVRTCMediaStream::AudioTrackId() const {
  const std::lock_guard lock(state_->mutex);
  return state_->parameters.local ? state_->audio_track_id : state_->parameters.id + "a";
}

void OVRTCMediaStream::muteAudio(bool mute) {
  const std::lock_guard lock(state_->mutex);
  void* track = Provider().getAudioTrack();
  mute ? Provider().muteLocalAudioTrack(track) : Provider().unmuteLocalAudioTrack(track);
  state_->parameters.audio = !mute;
}

void OVRTCMediaStream::muteVideo(bool mute) {
  const std::lock_guard lock(state_->mutex);
  void* track = Provider().getVideoTrack();
  mute ? Provider().muteLocalVideoTrack(track) : Provider().unmuteLocalVideoTrack(track);
  // SwitchCamera() reads this flag to decide whether a new camera track starts muted.
  state_->parameters.video = !mute;
}

void OVRTCMediaStream::AddStreamToPeerConnection() { Publish(); }

void OVRTCMediaStream::RemoveStreamFromPeerConnection() { Withdraw(); }

bool OVRTCMediaStream::Publish() {
  const std::lock_guard lock(state_->mutex);
  // A remote stream is refused before the engine is asked.
  return state_->parameters.local &&
         Ask(CurrentPeer(), kEngineFailure, &Peer::AddStream, state_->engine_stream) == 0;
}

bool OVRTCMediaStream::Withdraw() {
  const std::lock_guard lock(state_->mutex);
  if (!state_->parameters.local || !state_->engine_stream) return false;
  // Clearing the pointer first makes a second call return false. The stream leaves the peer before
  // it is destroyed, and is destroyed even if the removal failed.
  void* stream = std::exchange(state_->engine_stream, nullptr);
  const bool removed = Ask(CurrentPeer(), kEngineFailure, &Peer::RemoveStream, stream) == 0;
  Provider().destroyStream(stream);
  return removed;
}

void OVRTCMediaStream::SetDirectory(std::weak_ptr<StreamDirectory> directory) {
  const std::lock_guard lock(state_->mutex);
  state_->directory = std::move(directory);
}

}  // namespace OVRTCMediaSdk
