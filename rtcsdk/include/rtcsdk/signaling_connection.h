#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "rtcsdk/export.h"
#include "rtcsdk/media_transport.h"
#include "rtcsdk/signaling_callback.h"

namespace OVRTCMediaSdk {

/// The signalling of one media session. Thread-safe.
///
/// It registers and reconnects the transport, resends a request every five seconds until it is answered,
/// sends a keepalive every 30 seconds and answers the server's requests. Requests made during an outage
/// leave, in the order made, once the session is attached again; those made before the first registration are
/// dropped.
class RTCSDK_API OVRTCMediaSignalingConnection : public OVRTCMediaTransportMediaCallback {
 public:
  /// Becomes the media receiver of `transport`, which must outlive it. Sends nothing yet.
  OVRTCMediaSignalingConnection(OVRTCMediaTransport* transport, bool send_create, nlohmann::json reg_info,
                                nlohmann::json biz_info, nlohmann::json biz_header,
                                OVRTCMediaSignalingConnectionCallback* callback);
  /// Waits for callbacks running on other threads; none follows.
  ~OVRTCMediaSignalingConnection() override;

  /// Opens the transport, or sends the create request when it is registered already.
  void Connect();
  /// Closes the transport and stops the timers. Final.
  void DisConnect();

  /// Requests of the session; each is resent until the server answers it.
  void SendInviteMessageWithSDP(std::string sdp);
  void SendAnswerMessageWithSDP(std::string sdp);
  /// An "info" request whose body gains "type".
  void SendInfoMessageWithSDP(std::string info_type, nlohmann::json body);
  /// An empty `sdp` sends the body alone.
  void SendModifyMessageWithSDP(std::string sdp, nlohmann::json body);
  /// An empty `sdp` sends an empty body.
  void SendSubscribeMessageWithSDP(std::string sdp, std::vector<std::string> stream_ids);
  void SendUnSubscribeMessageWithSDP(std::string sdp, std::string stream_id);
  /// Ends the session: what the server sends from now on is ignored.
  void SendHangup();

  // Called by the transport.
  void OnConnectState(OVRTCMediaTransport* transport, OVRTCMediaTransportState state) override;
  void OnRegisterFailed(OVRTCMediaTransport* transport, nlohmann::json info) override;
  void OnReconnectedFailed(OVRTCMediaTransport* transport, nlohmann::json info) override;
  void OnReceiveMediaMessage(nlohmann::json message) override;

  // The steps behind the operations above; an owner has no need to call them.
  void StartHeartBeat();
  void StopHeartBeat();
  void StartCheckRequestTimer();
  void StopCheckRequestTimer();
  void StartTransportCheckTimer();
  void StopTransportCheckTimer();
  void InitCreateRequest();
  void HeartBeat();
  void CheckRequest();
  void TransportStateCheck();
  nlohmann::json GenerateMessage(const std::string& request_id, const std::string& type, nlohmann::json body,
                                 bool is_response) const;
  void SendMsgInternal(const std::string& request_id, nlohmann::json message, bool cache);
  void SendRequestWithType(const std::string& type, nlohmann::json body);
  void SendResponseWithType(const std::string& type, const std::string& request_id, nlohmann::json body);
  void RemoveSendMessageFromCacheWithId(const std::string& request_id);
  void HandleResponseMessage(const nlohmann::json& message);
  void HandleRequestMessage(const nlohmann::json& message);
  void HandleRequestInfoMessage(const nlohmann::json& message);

 private:
  struct State;

  const std::unique_ptr<State> state_;
};

}  // namespace OVRTCMediaSdk
