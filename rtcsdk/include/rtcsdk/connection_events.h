#pragma once

#include <cstdint>
#include <string>

namespace OVRTCMediaSdk {

/// What a connection reports, with the data that comes along. A "text" is a `const char*` to compact JSON.
enum ZarvRTCConnectionEvent : int {
  kRTCEventConnected = 0,         ///< Null. Create and publish the local streams now.
  kRTCEventSignalError = 1,       ///< Never raised.
  kRTCEventStreamAdded = 2,       ///< Text: an array of new stream ids.
  kRTCEventStreamRemoved = 3,     ///< OVRTCMediaStream*. Freed after the call unless event 4 handed it over.
  kRTCEventStreamSubscribed = 4,  ///< OVRTCMediaStream*, which the user owns from now on.
  kRTCEventStreamUnsubscribed = 6,    ///< Never raised.
  kRTCEventDataChannelMessage = 8,    ///< Text: a whole "chatMsg" or "signal" message.
  kRTCEventHangupWithInfo = 9,        ///< Text: a message with "body"."causeCode".
  kRTCEventHangup = 10,               ///< Null. The connection has already disconnected.
  kRTCEventAnswerApplied = 12,        ///< Null.
  kRTCEventIceConnected = 13,         ///< Text: {"candidate":"end-of-candidates"}.
  kRTCEventIceFailed = 14,            ///< Text: "errCode" "401" (was never up) or "402", and "errorMsg".
  kRTCEventDataChannelClosed = 15,    ///< Text: "errCode" "301" and "errorMsg".
  kRTCEventNetGrade = 16,             ///< OVNetGradeInfo*.
  kRTCEventNetWeak = 17,              ///< OVNetWeakInfo*.
  kRTCEventCloseVideo = 18,           ///< Text: the server's message.
  kRTCEventOpenVideo = 19,            ///< Text: the server's message.
  kRTCEventSignalResponseError = 20,  ///< Text: the response. The session has ended.
  kRTCEventSignalState =
      21,  ///< Text: {"desc"}, {"errCode","errMsg"} or {"action":"networkAction","isOpen"}.
  kRTCEventIceGatheringStage = 22,  ///< Never raised.
  kRTCEventWebRtcMessage = 23,      ///< Text: {"type": the engine's notice}.
};

struct OVNetGradeInfo {
  std::string session_id;
  std::string stream_id;
  std::int32_t grade = 0;
};

struct OVNetWeakInfo {
  std::string session_id;
  std::string stream_id;
  bool weak = false;
  std::string status;
};

/// Called on the websocket, engine, timer and start threads, possibly at the same time, with no lock held.
class OVRTCMediaConnectionEventCallback {
 public:
  virtual ~OVRTCMediaConnectionEventCallback() = default;
  /// Texts and records live for the call only. The call may disconnect or delete the connection.
  virtual void OnConnectState(ZarvRTCConnectionEvent event, void* data) = 0;
  virtual void GetMediaSessionId(const std::string& session_id) = 0;
};

}  // namespace OVRTCMediaSdk
