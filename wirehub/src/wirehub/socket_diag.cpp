#include "wirehub/socket_diag.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <atomic>
#include <cerrno>

#include "base/scoped_fd.h"

namespace wirehub {
namespace {

// The kernel answers while it takes the request; waiting longer means something stands in between.
constexpr timeval kAnswerTimeout = {0, 200 * 1000};

struct Request {
  nlmsghdr header;
  inet_diag_req_v2 body;
};

// The kernel reads ports in network order, and IPv4 addresses from the first word.
void Fill(const Endpoint& end, bool v4, __be16* port, __be32* address) {
  *port = htons(static_cast<uint16_t>(end.port));
  if (v4) {
    address[0] = end.V4();
  } else {
    std::memcpy(address, end.ip.data(), end.ip.size());
  }
}

Request MakeRequest(const Endpoint& local, const Endpoint& remote, uint32_t sequence) {
  // A v4-mapped pair lives in the IPv4 tables, even when an IPv6 socket holds it; an unspecified remote
  // end goes with the local one's family, so that the kernel looks for the listener of that family.
  const bool v4 = local.IsV4() && (remote.IsV4() || remote.IsUnspecified());
  Request request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  request.header.nlmsg_flags = NLM_F_REQUEST;
  request.header.nlmsg_seq = sequence;
  request.body.sdiag_family = v4 ? AF_INET : AF_INET6;
  request.body.sdiag_protocol = IPPROTO_TCP;
  request.body.idiag_states = ~0U;
  Fill(local, v4, &request.body.id.idiag_sport, request.body.id.idiag_src);
  if (!remote.IsUnspecified()) Fill(remote, v4, &request.body.id.idiag_dport, request.body.id.idiag_dst);
  request.body.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  request.body.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  return request;
}

base::ScopedFd OpenDiagSocket() {
  base::ScopedFd socket(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (socket.is_valid() &&
      setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &kAnswerTimeout, sizeof kAnswerTimeout) != 0) {
    socket.reset();
  }
  return socket;
}

// A reply is read through copies: the receive buffer promises no alignment for the kernel's structures.
DiagAnswer ReadAnswer(const unsigned char* bytes, size_t size, uint32_t sequence) {
  nlmsghdr header;
  if (size < sizeof header) return {};
  std::memcpy(&header, bytes, sizeof header);
  if (header.nlmsg_seq != sequence || header.nlmsg_len > size) return {};
  if (header.nlmsg_type == NLMSG_ERROR) {
    nlmsgerr error;
    if (header.nlmsg_len < NLMSG_LENGTH(sizeof error)) return {};
    std::memcpy(&error, bytes + NLMSG_HDRLEN, sizeof error);
    // Without TCP diagnostics the kernel says ENOENT as well; the caller tells the two apart.
    return {error.error == -ENOENT, std::nullopt};
  }
  inet_diag_msg message;
  if (header.nlmsg_type != SOCK_DIAG_BY_FAMILY || header.nlmsg_len < NLMSG_LENGTH(sizeof message)) return {};
  std::memcpy(&message, bytes + NLMSG_HDRLEN, sizeof message);
  return {true, SocketEntry{message.idiag_state, message.idiag_uid, message.idiag_inode}};
}

}  // namespace

DiagAnswer LookUpSocket(const Endpoint& local, const Endpoint& remote) {
  static std::atomic<uint32_t> s_sequence{0};
  const uint32_t sequence = ++s_sequence;
  const base::ScopedFd socket = OpenDiagSocket();
  if (!socket.is_valid()) return {};
  const Request request = MakeRequest(local, remote, sequence);
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (sendto(socket.get(), &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel),
             sizeof kernel) != static_cast<ssize_t>(sizeof request)) {
    return {};
  }
  alignas(nlmsghdr) unsigned char reply[8192];
  ssize_t received;
  do {
    received = recv(socket.get(), reply, sizeof reply, 0);
  } while (received < 0 && errno == EINTR);
  if (received <= 0) return {};
  return ReadAnswer(reply, static_cast<size_t>(received), sequence);
}

}  // namespace wirehub
