#pragma once

#include <atomic>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "rtcsdk/export.h"
#include "rtcsdk/guarded_slot.h"
#include "rtcsdk/websocket_client.h"

namespace OVRTCMediaSdk {

class OVRTCMediaTransport;

class OVRTCMediaTransportStateCallback {
 public:
  virtual ~OVRTCMediaTransportStateCallback() = default;
  virtual void OnConnectState(OVRTCMediaTransport* transport, OVRTCMediaTransportState state) = 0;
};

/// Receives the topic "media" and successful registration answers.
class OVRTCMediaTransportMediaCallback : public OVRTCMediaTransportStateCallback {
 public:
  virtual void OnRegisterFailed(OVRTCMediaTransport* transport, nlohmann::json info) = 0;
  virtual void OnReconnectedFailed(OVRTCMediaTransport* transport, nlohmann::json info) = 0;
  virtual void OnReceiveMediaMessage(nlohmann::json message) = 0;
};

/// Receives every other topic.
class OVRTCMediaTransportAppCallback : public OVRTCMediaTransportStateCallback {
 public:
  virtual void OnReceiveAppMessage(nlohmann::json message) = 0;
};

/// The link between one media session and its server. A receiver may delete the transport from its call.
class RTCSDK_API OVRTCMediaTransport {
 public:
  explicit OVRTCMediaTransport(OVRTCMediaTransportAppCallback* app_callback = nullptr,
                               OVRTCMediaTransportMediaCallback* media_callback = nullptr)
      : app_callback_(app_callback), media_callback_(media_callback) {}
  virtual ~OVRTCMediaTransport() = default;

  /// Drops the message unless the state is kTransportRegistered.
  virtual void Send(std::string message, const char* tag) = 0;
  virtual void Connection() = 0;
  /// Final.
  virtual void DisConnection() = 0;
  virtual void RegisterAfterOpen(const nlohmann::json& reg_info) = 0;

  OVRTCMediaTransportState state() const { return state_; }
  /// Returns once no other thread is inside the previous receiver.
  void SetMediaCallback(OVRTCMediaTransportMediaCallback* callback) { media_callback_.Exchange(callback); }

 protected:
  std::atomic<OVRTCMediaTransportState> state_{kTransportNeverConnected};
  GuardedSlot<OVRTCMediaTransportAppCallback*> app_callback_;
  GuardedSlot<OVRTCMediaTransportMediaCallback*> media_callback_;
};

}  // namespace OVRTCMediaSdk
