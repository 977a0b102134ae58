#pragma once

#include <sys/types.h>

#include <optional>

#include "wirehub/socket_endpoint.h"

namespace wirehub {

/// The owner of the socket bound to `theirs` and connected to `ours`, read from the text tables that the
/// kernel prints of all its TCP sockets. Slow where many sockets are open: only for where the exact look-up
/// is refused.
std::optional<uid_t> OwnerFromSocketTables(const Endpoint& theirs, const Endpoint& ours);

}  // namespace wirehub
