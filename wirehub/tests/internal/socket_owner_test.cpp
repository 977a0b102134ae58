/*
 * Checks that the owner reported for the far end of a loopback TCP connection is the user who
 * holds it, or who would get it on accept. Sockets are made under a borrowed file system user, so
 * one root process can play both sides. Each case listens, dials, then perhaps accepts and closes,
 * in that order, and asks about one end. The question is put twice: directly, and in a forked
 * child that is refused netlink, whose answer returns through a pipe. Both answers must match the
 * case's expected owner.
 */
#include "wirehub/socket_owner.h"

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <netinet/in.h>
#include <sys/fsuid.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <optional>

#include "base/scoped_fd.h"

namespace wirehub {
namespace {

constexpr uid_t kNobody = 65534;

/// Sockets made while it lives belong to `user`; it changes only this thread's file system user.
class SocketsOf {
 public:
  // setfsuid returns the previous user whether or not the change took effect, so success can't be
  // told from here.
  explicit SocketsOf(uid_t user) : before_(static_cast<uid_t>(setfsuid(user))) {}
  SocketsOf(const SocketsOf&) = delete;
  ~SocketsOf() { setfsuid(before_); }

 private:
  const uid_t before_;
};

// Where the user namespace maps no other user, the change does nothing.
bool CanMakeSocketsOf(uid_t user) {
  const SocketsOf as(user);
  // No user has the id -1, so this call changes nothing and only returns the current one: 65534 if
  // the switch to kNobody worked, 0 if root is still in force.
  return static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1))) == user;
}

// The port stays zero, so bind lets the kernel pick a free one, which PortOf then reads back. The
// dual-stack listener binds the IPv6 wildcard address because Dial connects over IPv4.
base::ScopedFd Listener(uid_t user, bool dual_stack) {
  const SocketsOf as(user);
  base::ScopedFd socket(::socket(dual_stack ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_storage address{};
  socklen_t length;
  if (dual_stack) {
    auto& ipv6 = reinterpret_cast<sockaddr_in6&>(address);
    ipv6.sin6_family = AF_INET6;
    ipv6.sin6_addr = in6addr_any;
    length = sizeof ipv6;
  } else {
    auto& ipv4 = reinterpret_cast<sockaddr_in&>(address);
    ipv4.sin_family = AF_INET;
    ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof ipv4;
  }
  if (bind(socket.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(socket.get(), 8) != 0) {
    ADD_FAILURE() << "listen";
  }
  return socket;
}

int PortOf(int socket) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                             : reinterpret_cast<sockaddr_in&>(address).sin_port);
}

// The kernel completes the handshake from the listener's backlog, so connect returns before anyone
// calls accept. That lets a single thread dial first and leave a connection unaccepted.
base::ScopedFd Dial(uid_t user, int port) {
  const SocketsOf as(user);
  base::ScopedFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    ADD_FAILURE() << "dial";
  return socket;
}

// As a process would be whose sandbox keeps it off netlink. The argument is read as its low word, which
// comes first on the little-endian machines that this runs on.
bool RefuseNetlink() {
  // The last two numbers of a jump are how many instructions to skip when equal and when not. A
  // call other than socket skips 3, from the second instruction to the final allow; a family other
  // than AF_NETLINK skips 1 to the same place.
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_NETLINK, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter = {sizeof code / sizeof code[0], code};
  // Without no_new_privs the kernel refuses a filter from a process lacking CAP_SYS_ADMIN. An
  // installed filter can't be removed, so this must run only in a child.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Both markers are negative so that, where long has 64 bits, they can't collide with a user id.
constexpr long kNoOwner = -1;
constexpr long kNoFilter = -2;

long Encoded(std::optional<uid_t> owner) { return owner ? static_cast<long>(*owner) : kNoOwner; }

/// In a child process that may not open a netlink socket, so the owner comes from the text tables.
long OwnerWithoutNetlink(int descriptor) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return kNoFilter;
  const base::ScopedFd reader(pipe_ends[0]), writer(pipe_ends[1]);
  const pid_t child = fork();
  if (child == 0) {
    const long owner = RefuseNetlink() ? Encoded(OwnerOfPeer(descriptor)) : kNoFilter;
    // _exit leaves without running the exit handlers or flushing the stdio buffers copied from the
    // test process.
    _exit(write(writer.get(), &owner, sizeof owner) == sizeof owner ? 0 : 1);
  }
  long owner = kNoFilter;
  if (read(reader.get(), &owner, sizeof owner) != sizeof owner) owner = kNoFilter;
  waitpid(child, nullptr, 0);
  return owner;
}

/// Both ends of a loopback connection and the listener that it went to.
struct Connection {
  base::ScopedFd listener;
  base::ScopedFd dialled;
  base::ScopedFd accepted;
};

void Accept(Connection& connection, uid_t user) {
  // An accepted socket takes its owner from whoever calls accept, so the switch must be in force
  // here too.
  const SocketsOf as(user);
  connection.accepted.reset(accept4(connection.listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
}

class OwnerOfPeer : public testing::TestWithParam<bool> {};

TEST_P(OwnerOfPeer, IsTheUserThatHoldsOrWillTakeTheOtherEnd) {
  if (geteuid() != 0 || !CanMakeSocketsOf(kNobody))
    GTEST_SKIP() << "only root can make sockets of another user";
  const bool dual_stack = GetParam();
  bool tables_checked = false;
  const uid_t root = 0;
  const struct {
    const char* what;
    uid_t listener_user;
    uid_t dialler_user;
    bool accepted;
    bool closed;
    bool ask_host;
    long owner;
  } kCases[] = {
      {"an accepted connection of our own user", root, root, true, false, false, root},
      {"another user's accepted connection", kNobody, root, true, false, false, kNobody},
      {"a connection not accepted yet goes to the listener's user", kNobody, root, false, false, false,
       kNobody},
      {"and to ours when the listener is ours", root, root, false, false, false, root},
      {"an end that its owner closed belongs to nobody", kNobody, root, true, true, false, kNoOwner},
      {"the host sees the dialler's user", root, kNobody, true, false, true, kNobody},
  };
  for (const auto& row : kCases) {
    Connection connection;
    connection.listener = Listener(row.listener_user, dual_stack);
    connection.dialled = Dial(row.dialler_user, PortOf(connection.listener.get()));
    if (row.accepted) Accept(connection, row.listener_user);
    // The listener stays open under its own user, so this row also shows that a closed end isn't
    // credited to the listener.
    if (row.closed) connection.accepted.reset();
    const int asking = row.ask_host ? connection.accepted.get() : connection.dialled.get();
    // Inside the test the bare name means the fixture class, so the function needs its namespace.
    EXPECT_EQ(Encoded(wirehub::OwnerOfPeer(asking)), row.owner) << row.what;
    const long from_tables = OwnerWithoutNetlink(asking);
    if (from_tables == kNoFilter) continue;
    tables_checked = true;
    EXPECT_EQ(from_tables, row.owner) << row.what << ", from the text tables";
  }
  if (!tables_checked) GTEST_SKIP() << "no system call filter here, so the text tables went untested";
}

INSTANTIATE_TEST_SUITE_P(Listeners, OwnerOfPeer, testing::Bool(),
                         [](const auto& info) { return info.param ? "IPv6TakingIPv4" : "IPv4"; });

}  // namespace
}  // namespace wirehub
