#pragma once

#include <optional>

#include "wirehub/socket_endpoint.h"

namespace wirehub {

/// What the kernel's socket diagnostics say of the TCP socket bound to `local` and connected to `remote`.
struct DiagAnswer {
  /// False when the kernel would not answer at all: no netlink, no TCP diagnostics, or a filter in the way.
  bool answered = false;
  /// Nothing when no such socket exists.
  std::optional<SocketEntry> socket;
};

/// One exact look-up: the kernel finds the socket by its addresses instead of walking its tables. An
/// unspecified `remote` finds the listener that would take a connection to `local`.
DiagAnswer LookUpSocket(const Endpoint& local, const Endpoint& remote);

}  // namespace wirehub
