#pragma once

#include <string>

#include "transport/protocol.h"

/// The two kinds of request to the device-management server. Each returns the answer, or an empty text.
class RequestBase {
 public:
  virtual ~RequestBase() = default;

  static std::string sendRequest(const std::string& server, int port, _REQUEST_COMMAND command,
                                 _PROTOCOL_VERSION protocol, const std::string& body);
  static std::string sendRequest(const std::string& server, int port, _REQUEST_RESTAPI call,
                                 const std::string& token);

  /// Five little-endian words (protocol, 0, 0, command, length) and the body. Answers have no frame.
  static std::string dataContent(_REQUEST_COMMAND command, _PROTOCOL_VERSION protocol,
                                 const std::string& body);
};
