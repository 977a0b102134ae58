#pragma once

#include <sys/types.h>

#include <optional>

namespace wirehub {

/// The user of the process that holds the other end of the connected TCP socket `descriptor`, over IPv4
/// and IPv6, v4-mapped addresses included. Nothing when that end cannot be found or no longer holds an open
/// connection. The kernel finds that one socket by its addresses; only where it refuses to are its whole
/// tables read, which takes long on a machine with many connections.
std::optional<uid_t> OwnerOfPeer(int descriptor);

}  // namespace wirehub
