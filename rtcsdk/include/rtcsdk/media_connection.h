#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "rtcsdk/connection_events.h"
#include "rtcsdk/export.h"
#include "rtcsdk/media_device.h"
#include "rtcsdk/media_stream.h"
#include "rtcsdk/signaling_callback.h"
#include "taurel/media_callback.h"

namespace OVRTCMediaSdk {

class OVRTCMediaTransport;

/// "rtcWsRegInfo" {"rtcserverWsUrl", "regInfo"}, "bizInfo" (with "traceId"), "iceServices" and optionally
/// "bizHeader".
using OVMediaConnectionParams = nlohmann::json;

enum ConnectionMode : int {
  kConnectionModeCreate = 1,
  kConnectionModeNoCreate = 2,  ///< The session exists already, so no "create" request is sent.
};

/// One media link to the forwarding server; a process has one at a time. Thread-safe.
///
/// disconnect() and the destructor wait for events that run on other threads, so do not call them while
/// holding a lock that the event callback takes. Both are safe from inside any event.
class RTCSDK_API OVRTCMediaConnection : public OVRTCMediaSignalingConnectionCallback,
                                        public taurel::RTCMediaCallback {
 public:
  /// Takes over `transport`; null makes a websocket transport. Frames are RGBA when `rgba_frames` is set,
  /// else I420.
  OVRTCMediaConnection(OVMediaConnectionParams params, ConnectionMode mode, bool rewrite_application_profile,
                       bool simulcast, OVRTCMediaTransport* transport, bool rgba_frames);
  /// Disconnects and deletes the provider's peer connection. No event follows.
  ~OVRTCMediaConnection() override;

  /// The provider needs its engine factory first. `callback` must outlive the connection.
  void connect(OVRTCMediaConnectionEventCallback* callback);
  /// To leave: hangUp(), disconnect(), disConnectCurVideo().
  void hangUp();
  /// Ends the signalling; the peer connection stays until destruction.
  void disconnect();
  /// Closes camera, microphone and screen capture.
  void disConnectCurVideo();
  /// The way back from kRTCEventIceFailed.
  void ConnectIceRestart();

  /// These four wait their turn while a negotiation runs; requests for one id keep their order. Subscriptions
  /// also wait for the first offer, which the first published stream causes.
  void publishStream(OVRTCMediaStream* stream);
  void unPublishStream(OVRTCMediaStream* stream);
  void subscribeStream(std::vector<std::string> stream_ids);
  void unsubscribeStream(const std::string& stream_id);

  /// The published stream with that id, else the remote one, else null.
  OVRTCMediaStream* findStreamByid(const std::string& stream_id) const;
  OVRTCMediaStream* FindRemoteStreamByRemoteTrack(void* track) const;
  std::string GetSendVideoTrackId() const;
  std::string GetScreenVideoTrackId() const;
  void* getLocalVideoTrack() const;
  /// Switches the camera of the first published stream that is not a screen.
  void ChangeVideoInputDevice(OVRTCMediaDevice* device);
  /// Stops the capture; unPublishStream() withdraws the stream.
  void stopScreenShare(OVRTCMediaStream* stream);
  /// Resumes or pauses a remote stream's video, here and at the server.
  void streamEnableVideo(OVRTCMediaStream* stream, bool on);
  /// Switches the sent layers; `screen` counts only when `sharing_screen` is set.
  void VideoStreamAction(bool main, bool small, bool sharing_screen, bool screen);
  /// Asks the server for the large layer of one remote stream.
  void enableHDVideo(const std::string& feed_id);

  /// Call it before the first publishStream(). Returns -1 even on success.
  int createDataChannel(std::string label);
  /// 0, or -1 without a channel.
  int sendData(std::string text);

  /// Asks for one report, which reaches the statistics callback on an engine thread.
  void GetMediaStats();
  /// Waits for a call of the previous callback that runs on another thread. A report is {"audio": [...],
  /// "video": [...], "videoBwe": {...}, "hardwareStatus": {...}}; an empty "video" is absent, the others are
  /// null. Measurements are texts, and each array element has one of "sendAudio", "receiveAudio",
  /// "sendVideo", "sendScreen" and "receiveVideo" set to true.
  void SetUploadStatsCb(std::function<void(nlohmann::json)> callback);

  void SetConfigIntVar(int key, int value);
  int GetConfigIntVar(int key);
  void SetConfigFloatVar(int key, float value);
  float GetConfigFloatVar(int key);
  void startAECDump(const std::string& path);
  void stopAECDump();
  void muteSpeaker(bool mute);
  void dtmf(int /*tone*/) {}

  // The steps behind the operations above; a user has no need to call them.
  void createPeerConnection(nlohmann::json ice_services);
  void createOffer();
  void createAnswer();
  /// Looks for `text`, less its first and last five characters, in the local or the remote SDP.
  bool IsSSRCInSdp(const std::string& text, bool local) const;
  std::string regularSdpString(std::string sdp, std::string remote_sdp) const;
  std::string dealSdpWithStTagInfo(const std::string& sdp, const std::string& stream_id,
                                   const std::string& type) const;
  std::string dealSdpWithSimulcast(const std::string& sdp) const;
  void SendResponseMessageForRequest(const nlohmann::json& content);

  // Called by the signalling connection.
  void ConnectSignaling(bool connected) override;
  void GetRemoteSdp(std::string sdp, const std::string& type, nlohmann::json message) override;
  void GetStreamChange(nlohmann::json message, bool added) override;
  void RingSignaling(nlohmann::json message) override;
  void AnswerSignaling(std::string sdp, bool is_answer) override;
  void GetSingalResponseError(nlohmann::json message) override;
  void HangupSignaling(nlohmann::json message, bool with_info) override;
  void SignalingConnectedFailed(nlohmann::json info) override;
  void GetVideoActionSignaling() override {}
  void OnNetGrade(nlohmann::json message) override;
  void OnNetWeak(nlohmann::json message) override;
  void OnCloseVideo(nlohmann::json message) override;
  void OnOpenVideo(nlohmann::json message) override;
  void OnGetSignalStateToRlx(nlohmann::json report) override;
  void OnGetSignalChannelOpenState(bool open) override;
  void GetMediaSessionId(const std::string& session_id) override;

  // Called by the engine.
  void OnGetLocalDescriptionSuccess(const char* sdp, void* context) override;
  void OnGetLocalDescriptionFailed(const char* error, void* context) override;
  void OnGetLocalIceCandidate(const char* candidate, void* context) override;
  void OnAddProjectionTrackSuccess(void* context) override;
  void OnSetRemoteSdpResult(bool success, void* context) override;
  void OnAddRemoteVideoTrack(void* track, const char* stream_id, void* context) override;
  void OnSignalingChange(taurel::SignalingState state, void* context) override;
  void OnIceConnectionChange(taurel::IceConnectionState state, void* context) override;
  void OnIceGatheringChange(taurel::IceGatheringState state, void* context) override;
  void OnIceCandidate(const char* candidate, const char* sdp_mid, int sdp_mline_index, int rtt_to_turn_ms,
                      taurel::NetworkType network_type) override;
  void OnRenegotiationNeeded(taurel::SignalingState state) override;
  void OnRemoteDataChannelCreated() override;
  void OnReceivedMsgFromRemoteDataChannel(const char* data, int length) override;
  void OnDataChannelStateChange(taurel::DataChannelState state) override;
  void OnModifyDevice(taurel::DeviceInfo* device, taurel::DeviceType* type,
                      taurel::ExecuteType* change) override;
  void OnStatsReport(taurel::RtcStatsReportArray* reports) override;
  void OnNotifyUiWebRtcMsg(int notice) override;

 private:
  struct State;

  const std::unique_ptr<State> state_;
};

}  // namespace OVRTCMediaSdk
