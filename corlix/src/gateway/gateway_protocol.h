#pragma once

#include <string>

namespace Corlix {

struct GatewayContent {
  int errCode = 0;
  std::string errMsg;
  std::string uploadId;
  std::string mediaId;
};

/// The upload service's answer to opening or closing a transaction.
struct GatewayProtocol {
  GatewayProtocol() = default;
  /// Takes the members that have the right JSON type and passes over all else.
  explicit GatewayProtocol(const std::string& answer);

  bool success = false;
  int errorCode = 0;
  std::string errorMsg;
  std::string errorLevel;
  GatewayContent content;
};

/// The flat answer to a chunk. Its code is -1 when it holds none.
GatewayContent ParseChunkAnswer(const std::string& answer);

}  // namespace Corlix
