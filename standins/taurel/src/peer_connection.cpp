/*
 * Implements the public connection interface on top of a session that is built, used and destroyed
 * on the worker. A call checks its arguments and opens devices on the caller's thread, then runs a
 * task on the worker and turns its outcome into 0 or -1, a bool, a handle or null. Events travel
 * the other way through the observer, which the destructor closes first. Views are looked up on
 * the worker but changed on the caller's thread.
 */
#include "peer_connection.h"

#include "core/log.h"
#include "core/text.h"

namespace taurel {
namespace {

constexpr int kLargestSide = 4096;
constexpr int kHighestFrameRate = 60;
// For a synthetic screen that names no size.
constexpr PictureSize kUsualScreenSize{1280, 720};

// Pointers convert to bool here too, so an object that was not found gives -1 as well.
int ResultOf(bool success) { return success ? 0 : -1; }

// Width and height are interchangeable: 720x1280 at 30 passes like 1280x720, while 640x8 fails on
// its shorter side. The lower bound also turns away zero and negative sizes.
bool IsUsable(const VideoFormat& format) {
  return std::min(format.width, format.height) >= 16 &&
         std::max(format.width, format.height) <= kLargestSide && format.frame_rate > 0 &&
         format.frame_rate <= kHighestFrameRate;
}

/// Ids are written into the offer, where a blank or a line break would change its meaning.
bool IsUsableStreamId(const std::string& id) {
  // Compared as unsigned, so UTF-8 bytes from 0x80 up pass; a signed char would make them negative
  // and refuse them.
  return !id.empty() &&
         std::none_of(id.begin(), id.end(), [](unsigned char character) { return character <= ' '; });
}

/// Carries each call over to the session on the worker. What may block for long, opening a device or
/// waiting for the application, stays on the caller's thread.
class PeerConnection final : public PeerConnectionInterface {
  // Results come back by value. Many callers capture locals by reference, which relies on Invoke
  // returning only after the function has run.
  template <typename Function>
  static auto OnWorker(Function function) {
    return EventLoop::Worker().Invoke(std::move(function));
  }

 public:
  PeerConnection(SessionConfig config, std::shared_ptr<AudioControls> controls, Observer observer)
      : config_(std::move(config)),
        observer_(std::move(observer)),
        audio_(config_.devices, std::move(controls), CaptureFailureHandler()) {
    // Comes last because the session is given the members initialised above.
    OnWorker([this] { session_.emplace(config_, audio_, observer_); });
  }

  ~PeerConnection() override {
    // Waits on the caller's thread, as waiting on the worker would hold up the other tasks there.
    observer_.CloseAndWait();
    const auto all_views = OnWorker([this] { return session_->all_views(); });
    // Two passes, so that the views of all tracks are closed before the first Remove runs.
    for (const auto& [track, views] : all_views) views->Close();
    for (const auto& [track, views] : all_views) views->Remove(std::nullopt);
    // Left to the member destructor, the session would be torn down on the caller's thread. The
    // audio module and the observer it was given still exist at this point.
    OnWorker([this] { session_.reset(); });
  }

  bool StartAudioInputDevice(const char* id) override { return audio_.Start(kDeviceAudioInput, OrEmpty(id)); }
  bool StartAudioOutputDevice(const char* id) override {
    return audio_.Start(kDeviceAudioOutput, OrEmpty(id));
  }
  bool StopAudioInputDevice() override { return StopAudioDevice(kDeviceAudioInput); }
  bool StopAudioOutputDevice() override { return StopAudioDevice(kDeviceAudioOutput); }
  bool ResetAudioDeviceModule() override { return audio_.Reopen(); }

  bool MuteSpeaker(bool mute) override {
    audio_.MuteSpeaker(mute);
    return true;
  }

  void CreateOffer(const RTCOfferAnswerOptionsExt& options) override {
    OnWorker([&] { session_->CreateOffer(options); });
  }

  // This side only makes offers, so the request fails, and does so through the callback as there
  // is no return value.
  void CreateAnswer(const RTCOfferAnswerOptionsExt&) override {
    observer_.Notify([](auto& callback, void* context) {
      callback.OnGetLocalDescriptionFailed("there is no remote offer to answer", context);
    });
  }

  int SetLocalDescription(const std::string& sdp, SdpDirectionType direction,
                          std::function<void(bool)> completion) override {
    // Stands as the reason when the direction is wrong, since ParseDescription is then not called.
    std::string error = "it is not an offer";
    auto offer = direction == kSdpOffer ? ParseDescription(sdp, error) : std::nullopt;
    const bool success = offer.has_value();
    if (!success) Log(kLogError, "the local description is refused: " + error);
    // In one task of the worker, so that no candidate can come between the two.
    OnWorker([&] {
      // A refused offer leaves the session untouched but still posts the completion, with false.
      if (success) session_->SetOffer(std::move(*offer));
      if (completion) observer_.Post([completion = std::move(completion), success] { completion(success); });
    });
    return ResultOf(success);
  }

  bool SetRemoteDescription(const std::string& sdp, SdpDirectionType direction) override {
    std::string error = "it is not an answer";
    const auto answer = direction == kSdpAnswer ? ParseDescription(sdp, error) : std::nullopt;
    // Ahead of the answer, whose callbacks may already delete this connection.
    if (answer && !answer->audio.empty()) audio_.StartUnlessChosen(kDeviceAudioOutput);
    // The outcome goes out both by callback and by return value. After Notify only the local
    // `success` is read, never a member.
    return OnWorker([&] {
      if (!answer) Log(kLogError, "the remote description is refused: " + error);
      const bool success = answer && session_->SetAnswer(*answer);
      if (answer && !success) Log(kLogError, "the remote description does not answer this session");
      observer_.Notify(
          [success](auto& callback, void* context) { callback.OnSetRemoteSdpResult(success, context); });
      return success;
    });
  }

  SignalingState GetSignalingState() const override {
    return OnWorker([this] { return session_->signaling_state(); });
  }

  int CreateDataChannel(const char* label) override {
    return ResultOf(OnWorker([&] { return session_->CreateDataChannel(OrEmpty(label)); }));
  }

  int SendDataChannelMessage(const char* data, int length) override {
    // Null data or a negative length gives -1 without a worker task; a length of 0 goes on as an
    // empty text. The length decides, so the data needs no terminator.
    return ResultOf(data && length >= 0 &&
                    OnWorker([&] { return session_->SendText(std::string(data, length)); }));
  }

  StreamHandle CreateLocalStream(const char* id) override {
    // Must precede CreateStream, which gets the raw pointer and not the text that was checked.
    if (!IsUsableStreamId(OrEmpty(id))) return nullptr;
    return OnWorker([&] { return session_->local().CreateStream(id); });
  }

  int AddStream(StreamHandle stream) override { return Publish(stream, true); }
  int RemoveStream(StreamHandle stream) override { return Publish(stream, false); }

  void DestroyStream(StreamHandle stream) override {
    OnWorker([&] { session_->local().DestroyStream(stream); });
  }

  TrackHandle CreateAudioTrack(const char* id, const AudioTrackOptions&) override {
    // Without a running input there is no track. The null opener below makes CreateTrack skip
    // OpenVideo.
    if (!audio_.StartUnlessChosen(kDeviceAudioInput)) return nullptr;
    return CreateTrack(LocalTrack::Kind::kMicrophone, id, nullptr);
  }

  TrackHandle CreateVideoTrack(const char* id, const char* camera_id, int width, int height, int frame_rate,
                               int, int) override {
    const VideoFormat format{width, height, frame_rate};
    const auto camera = config_.devices.Find(kDeviceCamera, OrEmpty(camera_id));
    // Both checks come before the camera is opened.
    if (!camera || !IsUsable(format)) return nullptr;
    return CreateTrack(LocalTrack::Kind::kCamera, id,
                       [&](const auto& handlers) { return OpenVideoDevice(*camera, format, handlers); });
  }

  // Only the frame rate can fail the check, as the size is fixed at 1280x720. A screen from the
  // device list is opened in that size; without one, X11 is captured and gets the frame rate
  // alone.
  TrackHandle CreateScreenTrack(const char* id, int frame_rate, int) override {
    const VideoFormat format{kUsualScreenSize.width, kUsualScreenSize.height, frame_rate};
    if (!IsUsable(format)) return nullptr;
    return CreateTrack(LocalTrack::Kind::kScreen, id, [&](const auto& handlers) {
      const auto synthetic = config_.devices.Find(kDeviceScreen, "");
      return synthetic ? OpenVideoDevice(*synthetic, format, handlers) : OpenX11Screen(frame_rate, handlers);
    });
  }

  TrackHandle CreateScreenTrack(const char* id, int frame_rate, int flags, std::int64_t, bool is_screen,
                                const char*) override {
    // The unnamed arguments have no effect.
    return is_screen ? CreateScreenTrack(id, frame_rate, flags) : nullptr;
  }

  int AddAudioTrack(StreamHandle stream, TrackHandle track) override { return Attach(stream, track); }
  int AddVideoTrack(StreamHandle stream, TrackHandle track) override { return Attach(stream, track); }
  // Takes the track first, unlike its neighbours, so the arguments swap places on the way to
  // Attach.
  int ChangeCamera(TrackHandle track, StreamHandle stream) override { return Attach(stream, track); }
  int RemoveAudioTrack(StreamHandle stream, TrackHandle track) override { return Detach(stream, track); }
  int RemoveVideoTrack(StreamHandle stream, TrackHandle track) override { return Detach(stream, track); }
  void DestroyAudioTrack(TrackHandle track) override { DestroyTrack(track); }
  void DestroyVideoTrack(TrackHandle track) override { DestroyTrack(track); }

  int MuteTrack(TrackHandle handle, bool mute) override {
    return OnWorker([&] {
      LocalTrack* track = session_->local().FindTrack(handle);
      if (track) track->set_muted(mute);
      return ResultOf(track);
    });
  }

  const char* GetTrackId(TrackHandle handle) const override {
    return OnWorker([&] {
      const LocalTrack* track = session_->local().FindTrack(handle);
      // An unknown handle gives an empty string, not null. The pointer is used after the worker
      // task has ended, so it is good only while the track exists.
      return track ? track->id().c_str() : "";
    });
  }

  int RegisterFrameCallback(TrackHandle track, FrameCallback callback, void* user, bool, bool) override {
    // The shared pointer keeps the views alive should the track go away between the lookup and
    // Add.
    const auto views = FindViews(track);
    return ResultOf(views && views->Add(std::move(callback), user));
  }

  int UnregisterFrameCallback(TrackHandle track, void* user, bool) override {
    return RemoveViews(track, user);
  }
  int UnregisterAllFrameCallbacks(TrackHandle track, bool) override {
    return RemoveViews(track, std::nullopt);
  }

  int VideoStreamAction(int kind, int layer, bool on) override {
    return ResultOf(OnWorker([&] { return session_->local().SwitchLayer(kind, layer, on); }));
  }

  int PauseRemoteVideo(TrackHandle track) override { return Pause(track, true); }
  int ResumeRemoteVideo(TrackHandle track) override { return Pause(track, false); }

  void RequestStatsReport() override {
    OnWorker([this] { session_->RequestStats(); });
  }

  void ReleaseStatsReport(RtcStatsReportArray* reports) override {
    OnWorker([&] { session_->ReleaseStats(reports); });
  }

 private:
  std::function<void()> CaptureFailureHandler() const {
    // Captures a copy of the observer and not `this`, so a late call does not reach into a
    // destroyed connection.
    return [observer = observer_] {
      observer.Notify([](auto& callback, void*) { callback.OnNotifyUiWebRtcMsg(kNoticeCaptureFailed); });
    };
  }

  bool StopAudioDevice(DeviceType type) {
    audio_.Stop(type);
    return true;
  }

  int Publish(StreamHandle stream, bool published) {
    return ResultOf(OnWorker([&] { return session_->local().Publish(stream, published); }));
  }

  // Only a track whose video opened reaches the session; after a failure the unique_ptr destroys
  // it here, on the caller's thread. An empty opener skips the opening.
  TrackHandle CreateTrack(LocalTrack::Kind kind, const char* id, const LocalTrack::Opener& open_video) {
    auto track = std::make_unique<LocalTrack>(kind, OrEmpty(id), config_.pixel_format);
    if (open_video && !track->OpenVideo(open_video, CaptureFailureHandler())) return nullptr;
    return OnWorker([&] { return session_->AdoptTrack(std::move(track)); });
  }

  int Attach(StreamHandle stream, TrackHandle track) {
    return OnWorker([&] {
      // Success here is what allows the unchecked FindTrack below. Both run in one worker task, so
      // no other task can destroy the track in between.
      if (!session_->local().Attach(stream, track)) return -1;
      if (session_->local().FindTrack(track)->kind() == LocalTrack::Kind::kScreen) {
        observer_.Notify(
            [](auto& callback, void* context) { callback.OnAddProjectionTrackSuccess(context); });
      }
      return 0;
    });
  }

  int Detach(StreamHandle stream, TrackHandle track) {
    return ResultOf(OnWorker([&] { return session_->local().Detach(stream, track); }));
  }

  void DestroyTrack(TrackHandle track) {
    OnWorker([&] { session_->local().DestroyTrack(track); });
  }

  std::shared_ptr<Views> FindViews(TrackHandle track) {
    return OnWorker([&] { return session_->FindViews(track); });
  }

  // A null user pointer is still a particular user; only nullopt stands for all of them.
  int RemoveViews(TrackHandle track, std::optional<void*> user) {
    const auto views = FindViews(track);
    return ResultOf(views && views->Remove(user));
  }

  int Pause(TrackHandle track, bool paused) {
    return OnWorker([&] {
      // Searches the remote tracks, whereas MuteTrack searches the local ones.
      VideoReceiver* receiver = session_->remote().FindTrack(track);
      if (receiver) receiver->SetPaused(paused);
      return ResultOf(receiver);
    });
  }

  // The order of the members matters: audio_ is initialised from config_ and observer_, so both
  // must stay above it.
  const SessionConfig config_;
  const Observer observer_;
  AudioModule audio_;
  // Optional, so that the worker can build and destroy it apart from the other members; mutable,
  // so that const getters can use it without restriction.
  mutable std::optional<Session> session_;
};

}  // namespace

// The constructor has the worker build the session, so the connection is complete when this
// returns.
std::unique_ptr<PeerConnectionInterface> MakePeerConnection(SessionConfig config,
                                                            std::shared_ptr<AudioControls> controls,
                                                            Observer observer) {
  return std::make_unique<PeerConnection>(std::move(config), std::move(controls), std::move(observer));
}

}  // namespace taurel
