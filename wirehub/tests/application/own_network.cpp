#include "application/own_network.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstdio>

#include "base/scoped_fd.h"

namespace wirehub_test {

bool EnterNetworkOfOurOwn() {
  if (unshare(CLONE_NEWNET) != 0) return false;
  const base::ScopedFd socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  ifreq loopback{};
  std::snprintf(loopback.ifr_name, sizeof loopback.ifr_name, "lo");
  if (ioctl(socket.get(), SIOCGIFFLAGS, &loopback) != 0) return false;
  loopback.ifr_flags |= IFF_UP;
  return ioctl(socket.get(), SIOCSIFFLAGS, &loopback) == 0;
}

}  // namespace wirehub_test
