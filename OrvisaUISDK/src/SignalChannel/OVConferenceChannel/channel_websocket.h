#pragma once

#include <atomic>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "rtcsdk/websocket_client.h"

/// Called on the websocket's thread.
class OVConferenceChannelCallback {
 public:
  virtual ~OVConferenceChannelCallback() = default;
  virtual void OnConnectState(OVRTCMediaSdk::OVRTCMediaTransportState state) = 0;
  /// Only what is JSON gets this far.
  virtual void OnReceiveAppMessage(nlohmann::json message) = 0;
};

/// The TLS websocket under the signalling channel. It logs what passes, without the secrets, and
/// neither queues nor retries. Thread-safe; no callback follows its destruction.
class OVConferenceChannelWebsocket : public OVRTCMediaSdk::TransportCallback {
 public:
  OVConferenceChannelWebsocket(std::string url, OVConferenceChannelCallback& callback);

  void Connection();
  /// Stops, and closes the connection.
  void DisConnection();
  /// From now on nothing is reported and no connection is opened; sending still works.
  void Stop() { stopped_ = true; }
  bool stopped() const { return stopped_; }
  /// The message is lost when no connection is open.
  void Send(const nlohmann::json& message);

  void SetState(OVRTCMediaSdk::OVRTCMediaTransportState state) override;
  void ReceiveMessage(std::string text) override;

 private:
  const std::string url_;
  OVConferenceChannelCallback& callback_;
  std::atomic<bool> stopped_{false};
  OVRTCMediaSdk::WebSocketPrivate client_;  // Last, so that its thread ends first.
};
