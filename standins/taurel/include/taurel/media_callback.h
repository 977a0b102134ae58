#pragma once

#include <string>
#include <vector>

#include "taurel/types.h"

namespace taurel {

/// What a peer connection reports. Every call comes later than the operation that caused it, on the one
/// callback thread of the engine, with no lock held; it may call into the engine and may delete the peer
/// connection. `context` is the pointer given to CreatePeerConnection. Texts live for the call only.
class RTCMediaCallback {
 public:
  virtual ~RTCMediaCallback() = default;

  virtual void OnGetLocalDescriptionSuccess(const char* /*sdp*/, void* /*context*/) {}
  virtual void OnGetLocalDescriptionFailed(const char* /*error*/, void* /*context*/) {}
  /// This engine reports candidates through OnIceCandidate only.
  virtual void OnGetLocalIceCandidate(const char* /*candidate*/, void* /*context*/) {}
  /// A screen track has been added to a stream.
  virtual void OnAddProjectionTrackSuccess(void* /*context*/) {}
  virtual void OnSetRemoteSdpResult(bool /*success*/, void* /*context*/) {}
  /// Raised when an answer lists a new video stream, before any of its packets.
  virtual void OnAddRemoteVideoTrack(TrackHandle /*track*/, const char* /*stream_id*/, void* /*context*/) {}
  virtual void OnRemoveRemoteVideoTrack(TrackHandle /*track*/, void* /*context*/) {}
  virtual void OnSignalingChange(SignalingState /*state*/, void* /*context*/) {}
  virtual void OnIceConnectionChange(IceConnectionState /*state*/, void* /*context*/) {}
  virtual void OnIceGatheringChange(IceGatheringState /*state*/, void* /*context*/) {}
  /// `candidate` starts with "candidate:". `rtt_to_turn_ms` is measured for relay candidates, else -1.
  virtual void OnIceCandidate(const char* /*candidate*/, const char* /*sdp_mid*/, int /*sdp_mline_index*/,
                              int /*rtt_to_turn_ms*/, NetworkType /*network_type*/) {}
  virtual void OnIceCandidatesRemoved(const std::vector<std::string>& /*candidates*/) {}
  virtual void OnRenegotiationNeeded(SignalingState /*state*/) {}
  virtual void OnRemoteDataChannelCreated() {}
  virtual void OnReceivedMsgFromRemoteDataChannel(const char* /*data*/, int /*length*/) {}
  virtual void OnDataChannelStateChange(DataChannelState /*state*/) {}
  virtual void OnModifyDevice(DeviceInfo* /*device*/, DeviceType* /*type*/, ExecuteType* /*change*/) {}
  /// Hand `reports` back with ReleaseStatsReport; what is not handed back goes with the peer connection.
  virtual void OnStatsReport(RtcStatsReportArray* /*reports*/) {}
  virtual void OnNotifyUiWebRtcMsg(int /*notice*/) {}
};

}  // namespace taurel
