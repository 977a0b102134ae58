#pragma once

#include <cstdint>
#include <string>

#include "transport/protocol.h"

/// What the server sent back to one request.
struct ServerAnswer {
  /// The HTTP status, or -1 when the exchange failed.
  int64_t status = -1;
  std::string body;

  bool succeeded() const { return status >= 200 && status <= 299; }
  /// A failing server may still send a body shaped like success, so only a 2xx status lets it count.
  std::string accepted() const { return succeeded() ? body : std::string(); }
};

/// The two kinds of request to the device-management server.
class RequestBase {
 public:
  virtual ~RequestBase() = default;

  static ServerAnswer sendRequest(const std::string& server, int port, _REQUEST_COMMAND command,
                                  _PROTOCOL_VERSION protocol, const std::string& body);
  static ServerAnswer sendRequest(const std::string& server, int port, _REQUEST_RESTAPI call,
                                  const std::string& token);

  /// Five little-endian words (protocol, 0, 0, command, length) and the body. Answers have no frame.
  static std::string dataContent(_REQUEST_COMMAND command, _PROTOCOL_VERSION protocol,
                                 const std::string& body);
};
