#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rtcsdk/event.h"
#include "rtcsdk/guarded_slot.h"
#include "rtcsdk/media_transport.h"
#include "rtcsdk/signaling_callback.h"
#include "rtcsdk/timer.h"

namespace OVRTCMediaSdk {

/// A request that has no response yet.
struct SendMsgBody {
  std::string request_id;
  std::int64_t send_time = 0;  ///< Milliseconds on the monotonic clock.
  nlohmann::json message;
};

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

  void Connect();
  /// Final.
  void DisConnect();

  void SendInviteMessageWithSDP(std::string sdp);
  void SendAnswerMessageWithSDP(std::string sdp);
  void SendInfoMessageWithSDP(std::string info_type, nlohmann::json body);
  /// An empty `sdp` sends the body alone.
  void SendModifyMessageWithSDP(std::string sdp, nlohmann::json body);
  void SendSubscribeMessageWithSDP(std::string sdp, std::vector<std::string> stream_ids);
  void SendUnSubscribeMessageWithSDP(std::string sdp, std::string stream_id);
  /// Ends the session: what the server sends from now on is ignored.
  void SendHangup();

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
  void OnOpened();
  void OnRegistered();
  void OnLost(bool failed);
  bool OpenSession();  // False when the callback deleted this object.
  void Reattach();
  void HandleRegistrationAnswer(const nlohmann::json& message);

  void ReportFailure(nlohmann::json info, int cause_code);
  void Transmit(nlohmann::json message);
  void ReplaceTimer(std::unique_ptr<OVRTCTimer>& slot, std::unique_ptr<OVRTCTimer> timer);
  std::string SessionId() const;

  // False when the callback deleted this object.
  template <typename Operation, typename... Args>
  bool Notify(Operation operation, const Args&... args) {
    return callback_.Use([&](auto* callback) { (callback->*operation)(args...); });
  }

  OVRTCMediaTransport* const transport_;
  const bool send_create_;
  const nlohmann::json reg_info_;
  const nlohmann::json biz_info_;
  const nlohmann::json biz_header_;
  const std::string trace_id_;
  GuardedSlot<OVRTCMediaSignalingConnectionCallback*> callback_;

  std::atomic<bool> create_sent_{false};
  std::atomic<bool> create_answered_{false};
  std::atomic<bool> heartbeat_on_{false};
  std::atomic<bool> outage_reported_{false};
  std::atomic<bool> ended_{false};
  Event stopped_{true, false};  // Cuts the reconnect pause short and keeps timers from starting.

  mutable std::mutex mutex_;  // Guards everything below.
  std::string session_id_;
  std::vector<SendMsgBody> unanswered_;  // In the order made.
  bool detached_ = false;                // From a lost websocket until the backlog has followed "attach".
  std::unique_ptr<OVRTCTimer> heartbeat_timer_;
  std::unique_ptr<OVRTCTimer> request_timer_;
  std::unique_ptr<OVRTCTimer> transport_timer_;
};

}  // namespace OVRTCMediaSdk
