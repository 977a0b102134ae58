#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RTCUtils/json_util.h"
#include "rtcsdk/event.h"
#include "rtcsdk/guarded_slot.h"
#include "rtcsdk/signaling_connection.h"
#include "rtcsdk/timer.h"

namespace OVRTCMediaSdk {

/// A request that has no response yet.
struct SendMsgBody {
  std::string request_id;
  std::int64_t send_time = 0;  ///< Milliseconds on the monotonic clock.
  Json message;
};

struct OVRTCMediaSignalingConnection::State {
  State(OVRTCMediaSignalingConnection& self, OVRTCMediaTransport* transport, bool send_create, Json reg_info,
        Json biz_info, Json biz_header, OVRTCMediaSignalingConnectionCallback* callback);

  void OnOpened();
  void OnRegistered();
  void OnLost(bool failed);
  bool OpenSession();  // False when the callback deleted the connection.
  void Reattach();
  void HandleRegistrationAnswer(const Json& message);

  void ReportFailure(Json info, int cause_code);
  void Transmit(Json message);
  void ReplaceTimer(std::unique_ptr<OVRTCTimer>& slot, std::unique_ptr<OVRTCTimer> timer);
  std::string SessionId() const;

  // False when the callback deleted the connection.
  template <typename Operation, typename... Args>
  bool Notify(Operation operation, const Args&... args) {
    return callback.Use([&](auto* receiver) { (receiver->*operation)(args...); });
  }

  OVRTCMediaSignalingConnection& self;
  OVRTCMediaTransport* const transport;
  const bool send_create;
  const Json reg_info;
  const Json biz_info;
  const Json biz_header;
  const std::string trace_id;
  GuardedSlot<OVRTCMediaSignalingConnectionCallback*> callback;

  std::atomic<bool> create_sent{false};
  std::atomic<bool> create_answered{false};
  std::atomic<bool> heartbeat_on{false};
  std::atomic<bool> outage_reported{false};
  std::atomic<bool> ended{false};
  Event stopped{true, false};  // Cuts the reconnect pause short and keeps timers from starting.

  mutable std::mutex mutex;  // Guards everything below.
  std::string session_id;
  std::vector<SendMsgBody> unanswered;  // In the order made.
  bool detached = false;                // From a lost websocket until the backlog has followed "attach".
  std::unique_ptr<OVRTCTimer> heartbeat_timer;
  std::unique_ptr<OVRTCTimer> request_timer;
  std::unique_ptr<OVRTCTimer> transport_timer;
};

}  // namespace OVRTCMediaSdk
