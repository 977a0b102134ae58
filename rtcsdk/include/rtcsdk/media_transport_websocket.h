#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "rtcsdk/export.h"
#include "rtcsdk/media_transport.h"
#include "rtcsdk/websocket_client.h"

namespace OVRTCMediaSdk {

/// The transport over a TLS websocket: registers, routes messages by topic, and gives up for good after 15
/// refused registrations in a row. Thread-safe; receivers are called on the websocket's thread.
class RTCSDK_API OVRTCMediaTransportWebSocket : public OVRTCMediaTransport, public TransportCallback {
 public:
  /// `config` holds "rtcserverWsUrl" and "regInfo". Either receiver may be null.
  OVRTCMediaTransportWebSocket(nlohmann::json config, OVRTCMediaTransportAppCallback* app_callback,
                               OVRTCMediaTransportMediaCallback* media_callback);
  ~OVRTCMediaTransportWebSocket() override;

  /// `tag` is not used.
  void Send(std::string message, const char* tag) override;
  /// Opens the websocket, unless the transport was stopped or gave up registering.
  void Connection() override;
  void DisConnection() override;
  /// Sends the register message with `reg_info` as its body, in any state.
  void RegisterAfterOpen(const nlohmann::json& reg_info) override;

  // Called by the websocket client.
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
  struct Impl;

  const std::unique_ptr<Impl> impl_;
};

}  // namespace OVRTCMediaSdk
