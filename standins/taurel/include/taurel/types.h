#pragma once

#include <cstdint>
#include <string>

namespace taurel {

/// Streams and tracks are opaque tokens that are never reused. An operation on a null, destroyed or
/// foreign token does nothing and returns -1, null or "".
using StreamHandle = void*;
using TrackHandle = void*;

enum SignalingState : int {
  kSignalingStable = 0,
  kSignalingHaveLocalOffer = 1,
  kSignalingClosed = 5,
};

enum IceConnectionState : int {
  kIceConnectionNew = 0,
  kIceConnectionChecking = 1,
  kIceConnectionConnected = 2,  ///< A path is chosen and DTLS has verified the peer.
  kIceConnectionCompleted = 3,
  kIceConnectionFailed = 4,
  kIceConnectionDisconnected = 5,
  kIceConnectionClosed = 6,
  kIceConnectionMax = 7,
};

enum IceGatheringState : int {
  kIceGatheringNew = 0,
  kIceGatheringGathering = 1,
  kIceGatheringComplete = 2,
};

enum DataChannelState : int {
  kDataChannelConnecting = 0,
  kDataChannelOpen = 1,
  kDataChannelClosing = 2,
  kDataChannelClosed = 3,
};

enum SdpDirectionType : int {
  kSdpOffer = 0,
  kSdpAnswer = 1,
};

enum NetworkType : int {
  kNetworkUnknown = 0,
  kNetworkEthernet = 1,
  kNetworkWifi = 2,
  kNetworkLoopback = 16,
};

enum DeviceType : int {
  kDeviceCamera = 1,
  kDeviceAudioOutput = 2,
  kDeviceAudioInput = 3,
};

enum ExecuteType : int {
  kDeviceAdded = 0,
  kDeviceRemoved = 1,
};

/// The first two arguments of PeerConnectionInterface::VideoStreamAction.
enum VideoKind : int { kVideoCamera = 0, kVideoScreen = 1 };
enum VideoLayer : int { kLayerSmall = 0, kLayerMain = 1 };

/// The code of RTCMediaCallback::OnNotifyUiWebRtcMsg when a running capture device fails.
inline constexpr int kNoticeCaptureFailed = 1;

inline constexpr std::int32_t kFormFactorSpeakers = 1;
inline constexpr std::int32_t kFormFactorDisplay = 9;
inline constexpr std::int32_t kFormFactorUnknown = 10;

struct DeviceInfo {
  char name[256] = {};
  char id[256] = {};  ///< Stable while the device exists; at most 127 bytes.
  std::int32_t form_factor = kFormFactorUnknown;
};

struct WindowInfo {
  std::int64_t id = 0;
  std::string title;
};

/// One STUN or TURN server: "stun:host[:port]", "turn:host[:port][?transport=udp|tcp]" or "turns:...".
struct IceServer {
  const char* username = nullptr;
  const char* credential = nullptr;
  const char* url = nullptr;
};

struct RTCOfferAnswerOptionsExt {
  std::int32_t offer_to_receive_video = -1;  ///< -1: only when there is a video track to send.
  std::int32_t offer_to_receive_audio = -1;
  bool voice_activity_detection = true;
  bool ice_restart = false;
  bool use_rtp_mux = true;
};

/// Tuning hints for a microphone track. This engine reads none of them.
struct AudioTrackOptions {
  std::int32_t values[12] = {};
};

struct RtcStatsValue {
  const char* name;
  const char* value;
};

struct RtcStatsReport {
  const char* id;
  const char* type;  ///< "ssrc", "VideoBwe" or "hardwareStatus".
  double timestamp_ms;
  const RtcStatsValue* values;
  std::int32_t value_count;
};

struct RtcStatsReportArray {
  std::int32_t count;
  const RtcStatsReport* reports;
};

}  // namespace taurel
