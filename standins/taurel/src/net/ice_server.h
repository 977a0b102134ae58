#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace taurel {

struct IceServerAddress {
  enum class Kind { kStun, kTurnUdp, kTurnTcp, kTurnTls };

  Kind kind = Kind::kStun;
  std::string host;
  std::uint16_t port = 0;
  std::string username;
  std::string password;
  std::string ip;  ///< Empty until the host is resolved.
};

/// Reads a "stun:", "turn:" or "turns:" URL (RFC 7064, RFC 7065).
std::optional<IceServerAddress> ParseIceServerUrl(const std::string& url);

/// A numeric address of `host`, IPv4 where it has one, or "". Blocks.
std::string ResolveHost(const std::string& host);

}  // namespace taurel
