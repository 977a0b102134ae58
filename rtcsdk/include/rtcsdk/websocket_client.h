#pragma once

#include <memory>
#include <string>

#include "rtcsdk/export.h"

namespace OVRTCMediaSdk {

enum OVRTCMediaTransportState : int {
  kTransportNeverConnected = 0,  ///< Never reported.
  kTransportClosed = 1,
  kTransportOpened = 2,
  kTransportRegistered = 3,
  kTransportRegisterFailed = 4,
  kTransportFailed = 5,
};

/// Both operations run on the client's own thread, and may delete the client.
class TransportCallback {
 public:
  virtual ~TransportCallback() = default;
  /// Opened, closed or failed.
  virtual void SetState(OVRTCMediaTransportState state) = 0;
  /// A text frame as it came; a binary frame as a hex dump ("01 AB ").
  virtual void ReceiveMessage(std::string message) = 0;
};

/// A TLS websocket client with its own thread. It does not reconnect by itself. Thread-safe.
///
/// The server's chain and host name are verified against the file named by SSL_CERT_FILE, or against the
/// system store when that is not set.
class RTCSDK_API WebSocketPrivate {
 public:
  /// `channel_name` starts every log line. Only "_meetingcontrol_channel_" sends a non-empty `gray_value`,
  /// as the header "gateWay-gray".
  WebSocketPrivate(TransportCallback* callback, const std::string& channel_name,
                   const std::string& gray_value);
  /// Waits for a callback running on another thread; none follows. After DisConnect() queued frames get
  /// 500 ms to leave; without it the connection is dropped.
  ~WebSocketPrivate();

  /// 0 when the attempt has started and its outcome will be reported; -1 for a URL that cannot be parsed.
  int Connect(const std::string& url);
  /// One text frame. Without an open connection the text is dropped and a line is logged.
  void Send(const std::string& text);
  /// Closes with code 1000. Final: no state is reported from now on.
  void DisConnect();

 private:
  class Loop;
  struct State;

  const std::unique_ptr<State> state_;
};

}  // namespace OVRTCMediaSdk
