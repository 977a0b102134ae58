/*
 * Accepts a peer by looking up which user owns the other end of the socket, and fills in the
 * platform's handshake entry.
 */
#include "wirehub/peer_check.h"

#include <unistd.h>

#include "wirehub/socket_owner.h"

namespace wirehub {

bool IsAddressSecurity(const void* handle, const ipc_p2p::net::SocketAddress& remote,
                       const ipc_p2p::biz::InfoMap&) {
  if (!ipc_p2p::net::SocketAddress::IsLoopbackIpV4(remote.ip())) return false;
  // The handle is a descriptor carried in a pointer, not an address. An owner that cannot be found
  // means refusal.
  const auto owner = OwnerOfPeer(static_cast<int>(reinterpret_cast<intptr_t>(handle)));
  return owner && (*owner == geteuid() || *owner == 0);
}

void GetPlatformHandleshakeExtralInfo(ipc_p2p::biz::InfoMap& extra_info) {
  // A fixed text on the wire, not a placeholder.
  extra_info["sdk_host_path"] = "get the image path";
}

}  // namespace wirehub
