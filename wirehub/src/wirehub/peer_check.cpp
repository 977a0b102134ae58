#include "wirehub/peer_check.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace wirehub {
namespace {

// The table is not a snapshot: a row can be skipped while other sockets come and go.
constexpr int kTableReads = 3;

std::optional<sockaddr_in> EndOf(int descriptor, int (*query)(int, sockaddr*, socklen_t*)) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  if (query(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      address.sin_family != AF_INET) {
    return std::nullopt;
  }
  return address;
}

// The kernel prints the ip as it lies in memory and the port as a number.
bool Matches(const sockaddr_in& address, unsigned ip, unsigned port) {
  return address.sin_addr.s_addr == ip && ntohs(address.sin_port) == port;
}

// SO_PEERCRED gives nothing on TCP. Only an established row counts: a closed socket shows as root's.
std::optional<uid_t> OwnerOfSocket(const sockaddr_in& local, const sockaddr_in& remote) {
  const std::unique_ptr<FILE, int (*)(FILE*)> table(std::fopen("/proc/net/tcp", "re"), std::fclose);
  char row[256];
  while (table && std::fgets(row, sizeof row, table.get())) {
    unsigned local_ip, local_port, remote_ip, remote_port, state, uid;
    if (std::sscanf(row, "%*d: %x:%x %x:%x %x %*s %*s %*s %u", &local_ip, &local_port, &remote_ip,
                    &remote_port, &state, &uid) == 6 &&
        state == TCP_ESTABLISHED && Matches(local, local_ip, local_port) &&
        Matches(remote, remote_ip, remote_port)) {
      return uid;
    }
  }
  return std::nullopt;
}

}  // namespace

bool IsAddressSecurity(const void* handle, const ipc_p2p::net::SocketAddress& remote,
                       const ipc_p2p::biz::InfoMap&) {
  if (!ipc_p2p::net::SocketAddress::IsLoopbackIpV4(remote.ip())) return false;
  const int descriptor = static_cast<int>(reinterpret_cast<intptr_t>(handle));
  const auto ours = EndOf(descriptor, getsockname);
  const auto theirs = EndOf(descriptor, getpeername);
  for (int read = 0; ours && theirs && read < kTableReads; ++read) {
    if (const auto owner = OwnerOfSocket(*theirs, *ours)) return *owner == geteuid() || *owner == 0;
  }
  return false;
}

void GetPlatformHandleshakeExtralInfo(ipc_p2p::biz::InfoMap& extra_info) {
  // A fixed text on the wire, not a placeholder.
  extra_info["sdk_host_path"] = "get the image path";
}

}  // namespace wirehub
