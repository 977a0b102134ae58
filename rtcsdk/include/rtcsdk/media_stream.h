#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "rtcsdk/export.h"
#include "rtcsdk/render_view.h"

namespace OVRTCMediaSdk {

class OVRTCMediaStream;
class StreamDirectory;

enum ZarvRTCStreamState : int {
  kStreamCreated = 0,
  kStreamCreateFailed = 1,  ///< Unreadable parameters, or "screen" with "video". Nothing follows.
  kStreamCameraDenied = 2,  ///< kStreamCreated follows; the stream has no video.
};

class OVRTCMediaStreamEventCallback {
 public:
  virtual ~OVRTCMediaStreamEventCallback() = default;
  /// Called from initStream() with no lock held. `message` may be null.
  virtual void OnStreamEventChange(OVRTCMediaStream* stream, ZarvRTCStreamState state,
                                   const char* message) = 0;
};

/// The local camera and microphone, the local screen, or a remote stream. Thread-safe.
///
/// A local stream is its maker's; a remote one is the user's from kRTCEventStreamSubscribed on. A stream may
/// be deleted before or after its connection, and no frame reaches its views afterwards. The destructor
/// waits for an event that names the stream on another thread.
class RTCSDK_API OVRTCMediaStream {
 public:
  OVRTCMediaStream();
  ~OVRTCMediaStream();

  /// Reads `params` and opens the devices; call it after kRTCEventConnected. Reports before it returns.
  void initStream(OVRTCMediaStreamEventCallback* callback, nlohmann::json params);
  /// Reads the parameters and creates nothing:
  /// - any stream: "id" (a fresh one when absent), "local", "mtype", "display";
  /// - camera and microphone: "audio", "video", "cameraId", and "enableAudio" or "enableVideo" false to start
  /// muted;
  /// - screen: "screen", "windowId" (-1: the whole screen), "isScreen", "title".
  /// The beautifier and background keys are accepted and have no effect. A key of the wrong kind is logged
  /// and nothing is read.
  void dealInitParam(const nlohmann::json& params);

  bool hasVideo() const;
  bool hasAudio() const;
  bool hasScreen() const;
  bool isLocalStream() const;
  /// It has an engine stream or a remote video track.
  bool hasRtcMedia() const;
  void close() {}

  /// Both act on the process's one microphone or camera track, whatever the stream.
  void muteAudio(bool mute);
  void muteVideo(bool mute);

  void setStreamId(const std::string& id);
  std::string getStreamId() const;
  /// The "mtype".
  std::string getStreamType() const;
  std::string Display() const;
  /// The ids under which the statistics list the tracks.
  std::string trackId() const;
  std::string AudioTrackId() const;

  /// Keeps the views and a mute. When the camera cannot be opened the stream is left without one and the
  /// device manager reads its lists again.
  void ChangeVideoInputDevice(const std::string& device_id);
  /// Remote streams only.
  void VideoPause();
  void VideoResume();

  /// The views of every local stream, a screen's too, show the camera. A remote stream takes views once its
  /// track has arrived.
  void PlayWithView(OVRTCRenderView* view, bool flag);
  /// Waits for a frame that the view is receiving; the view may be deleted afterwards.
  void StopPlayWithView(OVRTCRenderView* view);
  /// Does nothing for a local screen stream.
  void ClearAllPlay();

  // For the connection.
  void AddStreamToPeerConnection();
  void RemoveStreamFromPeerConnection();
  void addTrackToStream(void* track, const std::string& stream_id);
  void* GetStreamRemoteTrack() const;

 private:
  friend class OVRTCMediaConnection;
  friend class StreamDirectory;
  struct State;

  // True when the engine took the change and will therefore ask for a negotiation.
  bool Publish();
  bool Withdraw();
  // False when the camera cannot be opened.
  bool SwitchCamera(const std::string& device_id);
  void SetDirectory(std::weak_ptr<StreamDirectory> directory);

  const std::unique_ptr<State> state_;
};

}  // namespace OVRTCMediaSdk
