#include "wirehub/socket_owner.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "wirehub/socket_diag.h"
#include "wirehub/socket_table.h"

namespace wirehub {
namespace {

std::optional<Endpoint> EndOf(int descriptor, int (*query)(int, sockaddr*, socklen_t*)) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (query(descriptor, reinterpret_cast<sockaddr*>(&address), &length) != 0) return std::nullopt;
  Endpoint end;
  if (address.ss_family == AF_INET) {
    const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(address);
    end.ip = Endpoint::Mapped(ipv4.sin_addr.s_addr);
    end.port = ntohs(ipv4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(address);
    std::memcpy(end.ip.data(), &ipv6.sin6_addr, end.ip.size());
    end.port = ntohs(ipv6.sin6_port);
  } else {
    return std::nullopt;
  }
  return end;
}

bool IsEstablished(int descriptor) {
  tcp_info info{};
  socklen_t length = sizeof info;
  return getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
         info.tcpi_state == TCP_ESTABLISHED;
}

struct Verdict {
  /// False when the diagnostics cannot tell, and the tables must.
  bool told = false;
  std::optional<uid_t> owner;
};

// SO_PEERCRED gives nothing on TCP. Only an established socket counts: a closed one shows as root's. A
// connection that its listener has not accepted yet belongs to no process (its inode is 0, or it is still
// half-open), and some kernels show it as root's too: the user of that listener is the one who will take
// it, and the kernel's own choice of listener says which.
Verdict AskDiagnostics(int descriptor, const Endpoint& theirs, const Endpoint& ours) {
  const DiagAnswer peer = LookUpSocket(theirs, ours);
  if (!peer.answered) return {};
  if (!peer.socket) {
    // A kernel without TCP diagnostics says "no such socket" too; our own end, which we hold, tells which.
    if (!IsEstablished(descriptor)) return {true, std::nullopt};
    return {LookUpSocket(ours, theirs).socket.has_value(), std::nullopt};
  }
  const SocketEntry& socket = *peer.socket;
  if ((socket.state == TCP_ESTABLISHED && socket.inode == 0) || socket.state == TCP_SYN_RECV) {
    const DiagAnswer listener = LookUpSocket(theirs, Endpoint{});
    if (!listener.answered) return {};
    if (listener.socket && listener.socket->state == TCP_LISTEN) return {true, listener.socket->uid};
    return {true, std::nullopt};
  }
  if (socket.state == TCP_ESTABLISHED) return {true, socket.uid};
  return {true, std::nullopt};
}

}  // namespace

std::optional<uid_t> OwnerOfPeer(int descriptor) {
  const auto ours = EndOf(descriptor, getsockname);
  const auto theirs = EndOf(descriptor, getpeername);
  if (!ours || !theirs) return std::nullopt;
  const Verdict verdict = AskDiagnostics(descriptor, *theirs, *ours);
  if (verdict.told) return verdict.owner;
  return OwnerFromSocketTables(*theirs, *ours);
}

}  // namespace wirehub
