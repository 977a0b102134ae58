#pragma once

#include <sys/types.h>

#include <optional>

namespace wirehub {

/// The user of the process that holds the other end of the connected TCP socket `descriptor`, read
/// from the kernel's socket tables over IPv4 and IPv6, v4-mapped addresses included. Nothing when
/// that end cannot be found or no longer holds an open connection.
std::optional<uid_t> OwnerOfPeer(int descriptor);

}  // namespace wirehub
