#pragma once

#include "p2p/net/socket_address.h"
#include "p2p/p2p_crypto_context.h"

namespace wirehub {

/// True when the other end of the socket `handle`, a dialled or an accepted one, is on 127.0.0.1 and belongs
/// to this process's effective user or to root.
bool IsAddressSecurity(const void* handle, const ipc_p2p::net::SocketAddress& remote,
                       const ipc_p2p::biz::InfoMap& extra_info);

void GetPlatformHandleshakeExtralInfo(ipc_p2p::biz::InfoMap& extra_info);

}  // namespace wirehub
