#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace OVRTCMediaSdk {

/// What the media signalling reports. A `message` is the whole received envelope. Calls come from the
/// transport's thread or a timer thread with no lock held, and may delete the signalling connection.
class OVRTCMediaSignalingConnectionCallback {
 public:
  /// The session exists on the server.
  virtual void ConnectSignaling(bool connected) = 0;
  virtual void GetRemoteSdp(std::string sdp, const std::string& type, nlohmann::json message) = 0;
  virtual void GetStreamChange(nlohmann::json message, bool added) = 0;
  /// Never called.
  virtual void RingSignaling(nlohmann::json message) = 0;
  virtual void AnswerSignaling(std::string sdp, bool is_answer) = 0;
  /// A response other than 200; the session has ended.
  virtual void GetSingalResponseError(nlohmann::json message) = 0;
  /// `with_info` is true for the server's own hangup request, false for a hangup response.
  virtual void HangupSignaling(nlohmann::json message, bool with_info) = 0;
  /// "body"."causeCode" is 10001 (registration given up) or 10002 (reconnection timed out).
  virtual void SignalingConnectedFailed(nlohmann::json info) = 0;
  /// Never called.
  virtual void GetVideoActionSignaling() = 0;
  virtual void OnNetGrade(nlohmann::json message) = 0;
  virtual void OnNetWeak(nlohmann::json message) = 0;
  virtual void OnCloseVideo(nlohmann::json message) = 0;
  virtual void OnOpenVideo(nlohmann::json message) = 0;
  /// {"desc"} after each registration; {"errCode", "errMsg"} when it is given up or the websocket fails.
  virtual void OnGetSignalStateToRlx(nlohmann::json report) = 0;
  /// True at each open; false when the websocket has not reopened five seconds after a failure.
  virtual void OnGetSignalChannelOpenState(bool open) = 0;
  virtual void GetMediaSessionId(const std::string& session_id) = 0;
  virtual ~OVRTCMediaSignalingConnectionCallback() = default;
};

}  // namespace OVRTCMediaSdk
