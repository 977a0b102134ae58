#pragma once

#include <list>
#include <string>

#include "p2p/net/socket_address.h"

namespace ipc_p2p::biz {

/// The endpoints at which one side of a channel can be reached.
struct P2PCandidate {
  /// Every endpoint's text followed by ";".
  std::string Serialize() const;
  /// Skips invalid endpoints. False, with `out` untouched, when none is valid.
  static bool Parse(const std::string& text, P2PCandidate* out);
  /// Appends the `count` ports that follow the first endpoint's.
  void BuildRangeFromFirstAddress(int count);

  std::list<net::SocketAddress> addresses;
};

}  // namespace ipc_p2p::biz
