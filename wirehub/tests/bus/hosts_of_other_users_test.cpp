#include <unistd.h>

#include <memory>

#include "bus_fixture.h"
#include "local_user.h"

namespace wirehub_test {
namespace {

/// wire/impostor_host.py: answers every call with "forged" and tells what reached it.
class Impostor : public test_support::ChildProcess {
 public:
  Impostor(uid_t uid, int first_port, const std::vector<int>& offsets)
      : ChildProcess(Command(uid, first_port, offsets)) {}

  /// Once the invokers have gone.
  std::string WhatReachedIt() {
    CloseInput();
    return ReadLine().value_or("nothing");
  }

 private:
  static std::vector<std::string> Command(uid_t uid, int first_port, const std::vector<int>& offsets) {
    std::vector<std::string> command = {test_support::kPython, "-B",
                                        test_support::SourcePath("wirehub/tests/wire/impostor_host.py"),
                                        std::to_string(uid), kSession};
    // Every other port over IPv6, which takes the invoker's IPv4 connections as v4-mapped ones.
    for (const int offset : offsets) {
      command.push_back(std::to_string(first_port + offset) + (offset % 2 ? "/6" : "/4"));
    }
    return command;
  }
};

class HostOfAnotherUser : public BusTest {
 protected:
  void SetUp() override {
    user_ = std::make_unique<LocalUser>();
    if (!user_->failure().empty()) GTEST_SKIP() << user_->failure();
  }

  std::unique_ptr<LocalUser> user_;
};

TEST_F(HostOfAnotherUser, HearsNothingAndEveryCallReachesTheRealHost) {
  // It takes the agreed port first, so that the real host moves up to the sixth, between its ports.
  Impostor impostor(user_->uid(), port, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10});
  ASSERT_EQ(impostor.ReadLine(), "listening");
  // In a process of its own, as the host of an application would be.
  const auto host = StartRemoteHost(5);

  constexpr int kInvokers = 6;
  int forged = 0;
  for (int i = 0; i < kInvokers; ++i) {
    const std::string outcome = Invoker(invoker_settings, invoker_events).Call("test.echo", "real");
    forged += outcome == "ok forged";
    EXPECT_EQ(outcome, "ok real") << "invoker " << i;
  }
  EXPECT_EQ(forged, 0) << "of " << kInvokers << " invokers";
  EXPECT_EQ(impostor.WhatReachedIt(), "hellos 0 requests 0");
}

// The same program as this user is a host like any other, also over IPv6.
TEST_F(HostOfAnotherUser, IsTakenWhenItIsOurOwn) {
  Impostor ours(geteuid(), port, {1});
  ASSERT_EQ(ours.ReadLine(), "listening");
  EXPECT_EQ(Invoker(invoker_settings, invoker_events).Call("test.echo", "real"), "ok forged");
  EXPECT_EQ(ours.WhatReachedIt(), "hellos 1 requests 1");
}

}  // namespace
}  // namespace wirehub_test
