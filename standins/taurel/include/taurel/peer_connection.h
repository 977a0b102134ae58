#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "taurel/media_callback.h"
#include "taurel/types.h"
#include "taurel/video_frame.h"

namespace taurel {

/// One bundled Plan B session with a media server. This side always offers.
///
/// Every operation may be called from any thread and none waits for a callback, with two exceptions:
/// the destructor waits for a running RTCMediaCallback call or frame callback of this connection, and
/// unregistering waits for a running frame callback (neither waits for the call that it is made from).
/// Results of type int are 0 or -1.
class PeerConnectionInterface {
 public:
  /// No callback follows. Destroys the connection's streams and tracks.
  virtual ~PeerConnectionInterface() = default;

  /// Chooses the microphone ("" for the default), before or during a call. Without this call the
  /// default device starts with the first microphone track.
  virtual bool StartAudioInputDevice(const char* device_id) = 0;
  virtual bool StopAudioInputDevice() = 0;
  /// As above; without this call the default speaker starts with the first remote audio stream.
  virtual bool StartAudioOutputDevice(const char* device_id) = 0;
  virtual bool StopAudioOutputDevice() = 0;
  virtual bool MuteSpeaker(bool mute) = 0;
  /// Reopens the running audio devices; one that has gone is replaced by the default.
  virtual bool ResetAudioDeviceModule() = 0;

  /// Ends in OnGetLocalDescriptionSuccess.
  virtual void CreateOffer(const RTCOfferAnswerOptionsExt& options) = 0;
  /// Ends in OnGetLocalDescriptionFailed: remote offers are refused, so there is nothing to answer.
  virtual void CreateAnswer(const RTCOfferAnswerOptionsExt& options) = 0;
  /// Applies an offer, which the caller may have rewritten. The signalling state changes before the call
  /// returns; `completion` runs later on the callback thread, ahead of the first candidate.
  virtual int SetLocalDescription(const std::string& sdp, SdpDirectionType direction,
                                  std::function<void(bool)> completion) = 0;
  /// Applies an answer. An offer or a malformed text gives false and changes nothing.
  virtual bool SetRemoteDescription(const std::string& sdp, SdpDirectionType direction) = 0;
  virtual SignalingState GetSignalingState() const = 0;

  /// Makes the one reliable, ordered text channel.
  virtual int CreateDataChannel(const char* label) = 0;
  /// Messages wait until the channel is open.
  virtual int SendDataChannelMessage(const char* data, int length) = 0;

  virtual StreamHandle CreateLocalStream(const char* stream_id) = 0;
  /// Publishing and withdrawing a stream raise OnRenegotiationNeeded once the state is stable.
  virtual int AddStream(StreamHandle stream) = 0;
  virtual int RemoveStream(StreamHandle stream) = 0;
  /// Its tracks stay until they are destroyed themselves.
  virtual void DestroyStream(StreamHandle stream) = 0;

  /// Null when there is no microphone.
  virtual TrackHandle CreateAudioTrack(const char* track_id, const AudioTrackOptions& options) = 0;
  /// `camera_id` "" is the first camera. Null when it cannot be opened. The last two are not read.
  virtual TrackHandle CreateVideoTrack(const char* track_id, const char* camera_id, int width, int height,
                                       int frame_rate, int rotation, int flags) = 0;
  /// Captures the whole X11 screen. Null without a display. `flags` is not read.
  virtual TrackHandle CreateScreenTrack(const char* track_id, int frame_rate, int flags) = 0;
  /// As above when `is_screen` is set. This engine cannot capture a single window and gives null for one.
  virtual TrackHandle CreateScreenTrack(const char* track_id, int frame_rate, int flags,
                                        std::int64_t window_id, bool is_screen, const char* title) = 0;

  virtual int AddAudioTrack(StreamHandle stream, TrackHandle track) = 0;
  virtual int RemoveAudioTrack(StreamHandle stream, TrackHandle track) = 0;
  virtual void DestroyAudioTrack(TrackHandle track) = 0;
  /// The three video operations serve camera and screen tracks alike.
  virtual int AddVideoTrack(StreamHandle stream, TrackHandle track) = 0;
  virtual int RemoveVideoTrack(StreamHandle stream, TrackHandle track) = 0;
  virtual void DestroyVideoTrack(TrackHandle track) = 0;
  /// Makes `track` the stream's picture. The stream keeps its SSRCs, so no negotiation is needed.
  virtual int ChangeCamera(TrackHandle track, StreamHandle stream) = 0;

  /// A muted microphone track sends silence; a muted video track sends, and previews, black.
  virtual int MuteTrack(TrackHandle track, bool mute) = 0;
  /// The id of a local audio or video track; the text lives as long as the track.
  virtual const char* GetTrackId(TrackHandle track) const = 0;

  /// Adds the view `user` to a local or remote video track. `local` and `flag` are not read.
  virtual int RegisterFrameCallback(TrackHandle track, FrameCallback callback, void* user, bool local,
                                    bool flag) = 0;
  virtual int UnregisterFrameCallback(TrackHandle track, void* user, bool local) = 0;
  virtual int UnregisterAllFrameCallbacks(TrackHandle track, bool local) = 0;

  /// Switches one encoding: (kVideoCamera, kLayerSmall), (kVideoCamera, kLayerMain) or (kVideoScreen, 0).
  /// All start on.
  virtual int VideoStreamAction(int kind, int layer, bool on) = 0;
  /// Stops and resumes the decoding of a remote track.
  virtual int PauseRemoteVideo(TrackHandle track) = 0;
  virtual int ResumeRemoteVideo(TrackHandle track) = 0;

  /// Ends in OnStatsReport.
  virtual void RequestStatsReport() = 0;
  virtual void ReleaseStatsReport(RtcStatsReportArray* reports) = 0;
};

}  // namespace taurel
