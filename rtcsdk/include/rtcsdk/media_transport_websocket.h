#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "rtcsdk/media_transport.h"
#include "rtcsdk/timer.h"

namespace OVRTCMediaSdk {

/// The transport over a TLS websocket: registers, routes messages by topic, and gives up for good after 15
/// refused registrations in a row. Thread-safe; receivers are called on the websocket's thread.
class RTCSDK_API OVRTCMediaTransportWebSocket : public OVRTCMediaTransport, public TransportCallback {
 public:
  /// `config` holds "rtcserverWsUrl" and "regInfo". Either receiver may be null.
  OVRTCMediaTransportWebSocket(nlohmann::json config, OVRTCMediaTransportAppCallback* app_callback,
                               OVRTCMediaTransportMediaCallback* media_callback);
  ~OVRTCMediaTransportWebSocket() override;

  void Send(std::string message, const char* tag) override;
  void Connection() override;
  void DisConnection() override;
  void RegisterAfterOpen(const nlohmann::json& reg_info) override;

  void SetState(OVRTCMediaTransportState state) override;
  void ReceiveMessage(std::string text) override;

  /// A register message whose body is the configured "regInfo".
  nlohmann::json GenerateRegisterMessage() const;
  /// Runs CheckReconnect() after 20 s. The SDK never arms it: it reconnects without end.
  void StartReconnectTimer();
  void StopReconnectTimer();
  void CheckReconnect();
  /// Stores kTransportClosed without telling a receiver, unless the transport is stopped.
  void OnFailed();

 private:
  // False when a receiver deleted this object.
  bool ReportState(OVRTCMediaTransportState state);
  void HandleRegistrationAnswer(const nlohmann::json& answer);
  void ReplaceReconnectTimer(std::unique_ptr<OVRTCTimer> timer);

  const std::string url_;
  const nlohmann::json reg_info_;
  std::atomic<bool> stopped_{false};
  std::atomic<int> register_failures_{0};
  std::mutex timer_mutex_;  // Guards reconnect_timer_.
  std::unique_ptr<OVRTCTimer> reconnect_timer_;
  WebSocketPrivate socket_;  // Last, so that its thread has left before the other members go.
};

}  // namespace OVRTCMediaSdk
