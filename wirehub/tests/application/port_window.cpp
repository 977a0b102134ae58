#include "application/port_window.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace wirehub_test {
namespace {

constexpr int kLowestPort = 21000;
constexpr int kWindows = 900;

base::ScopedFd LoopbackSocket(int port, int (*attach)(int, const sockaddr*, socklen_t)) {
  base::ScopedFd fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const int on = 1;
  setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (attach(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fd.reset();
  return fd;
}

// An abstract socket name is a machine-wide lock that dies with its process.
base::ScopedFd Reserve(int first_port) {
  base::ScopedFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ("wirehub-ports-" + std::to_string(first_port)).copy(address.sun_path + 1, 64);
  if (bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fd.reset();
  return fd;
}

}  // namespace

base::ScopedFd ListenOn(int port) {
  base::ScopedFd fd = LoopbackSocket(port, bind);
  if (listen(fd.get(), SOMAXCONN) != 0) fd.reset();
  return fd;
}

base::ScopedFd ConnectTo(int port) { return LoopbackSocket(port, connect); }

PortWindow::PortWindow() {
  for (int attempt = 0; attempt < kWindows; ++attempt) {
    first_ = kLowestPort + (getpid() + attempt) % kWindows * kSize;
    reservation_ = Reserve(first_);
    bool free = reservation_.get() >= 0;
    for (int i = 0; free && i < kSize; ++i) free = ListenOn(first_ + i).get() >= 0;
    if (free) return;
  }
  throw std::runtime_error("no free ports");
}

void PortWindow::Occupy(int port) {
  listeners_.push_back(ListenOn(port));
  if (listeners_.back().get() < 0) throw std::runtime_error("the port is taken");
}

}  // namespace wirehub_test
