#include <linux/netlink.h>
#include <sys/socket.h>

#include <memory>
#include <string>

#include "application/own_network.h"
#include "base/scoped_fd.h"
#include "bus_fixture.h"

namespace wirehub_test {
namespace {

/// busy_loopback.py: many held loopback connections, and processes that open and close others.
class BusyLoopback : public test_support::ChildProcess {
 public:
  BusyLoopback(int held, int churners)
      : ChildProcess({test_support::kPython, "-B",
                      test_support::SourcePath("wirehub/tests/bus/busy_loopback.py"), std::to_string(held),
                      std::to_string(churners)}) {}
};

using BusyMachine = BusTest;

// The checks of the socket's owner on both sides must not take longer the more sockets the machine has, or
// the host gives up waiting for the hello.
TEST_F(BusyMachine, EveryInvokerConnectsWhileSocketsComeAndGo) {
  // The closes leave rows for a minute: in a network of our own they go with the test. Elsewhere they stay.
  EnterNetworkOfOurOwn();
  if (!base::ScopedFd(socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)).is_valid()) {
    GTEST_SKIP() << "netlink is refused here, so each check reads the rows of every socket";
  }
  constexpr int kHeld = 10000;
  constexpr int kChurners = 3;
  constexpr int kInvokers = 8;
  BusyLoopback busy(kHeld, kChurners);
  ASSERT_EQ(busy.ReadLine(), "ready");
  const auto host = StartRemoteHost();

  for (int i = 0; i < kInvokers; ++i) {
    EXPECT_EQ(Invoker(invoker_settings, invoker_events).Call("test.echo", "busy"), "ok busy")
        << "invoker " << i;
  }
}

}  // namespace
}  // namespace wirehub_test
