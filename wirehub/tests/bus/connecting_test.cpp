#include <unistd.h>

#include <chrono>
#include <climits>
#include <string>

#include "bus_fixture.h"
#include "testing/users.h"

namespace wirehub_test {
namespace {

using Connecting = BusTest;

using test_support::kNobody;

TEST_F(Connecting, BothSidesWalkPastTakenPorts) {
  for (int i = 0; i < 4; ++i) ports.Occupy(port + i);
  auto host = StartRemoteHost(4);
  const Invoker invoker(invoker_settings, invoker_events);
  Send(invoker, "test.hold", "x");
  ASSERT_TRUE(host->SkipTo("held x"));

  // The dials to the silent listeners are still open, and must not keep the channel alive.
  host->Kill();
  EXPECT_EQ(outcomes.Next(), kNoConnection);
  EXPECT_EQ(invoker_events.Next(), "connected");
  EXPECT_EQ(invoker_events.Next(), "disconnected");
}

TEST_F(Connecting, AHostThatCannotListenSaysWhyOnce) {
  for (int i = 0; i < PortWindow::kSize; ++i) ports.Occupy(port + i);
  const struct {
    Settings settings;
    const char* event;
  } kCases[] = {
      {{port, kHostBizType}, "listen failed 203"},
      {{65536 + port + 5, kHostBizType}, "listen failed 203"},
      {{INT_MAX - 3, kHostBizType}, "listen failed 203"},
      {{port, kHostBizType, "test", "", kSession}, "listen failed 201"},
      {{port, kHostBizType, "test", "self", ""}, "listen failed 201"},
  };
  for (const auto& row : kCases) {
    const Host host(row.settings, host_events);
    host->Start();
    EXPECT_EQ(host_events.Next(), "started");
    EXPECT_EQ(host_events.Next(), row.event) << row.settings.port;
    host->Stop();
    EXPECT_EQ(host_events.Next(), "stopped");
  }
}

TEST_F(Connecting, ARefusedHostLeavesTheHolderOfItsBizTypeAlone) {
  const auto host = StartHost();
  {
    const Events events;
    const Host rival({port, kHostBizType, "rival"}, events);
    rival->Start();
    EXPECT_TRUE(events.SkipTo("listen failed 401"));
  }
  // An invoker may share the host's biz type.
  const Invoker invoker({port, kHostBizType}, invoker_events);
  EXPECT_EQ(invoker.Call("test.echo", "still here"), "ok still here");
}

TEST_F(Connecting, AHostThatLostItsPeerIdLeavesTheNewHolderAlone) {
  auto first = StartHost();
  const Events events;
  const Host second({port, kInvokerBizType + 1, "second"}, events);
  second->Start();
  EXPECT_EQ(host_events.Next(), "listen failed 202");
  ASSERT_TRUE(events.SkipTo(Listening()));
  first.reset();
  EXPECT_EQ(Invoker(invoker_settings, invoker_events).Call("test.echo", "x"), "ok x");
}

TEST_F(Connecting, WithoutAHostCallsFailBeforeTheObserverHears) {
  const Invoker invoker(invoker_settings, outcomes);
  Send(invoker, "test.echo", "");
  EXPECT_EQ(outcomes.Next(), kNoConnection);
  EXPECT_EQ(outcomes.Next(), "connect failed 204");

  const auto host = StartRemoteHost();
  EXPECT_EQ(invoker.Call("test.echo", "now"), "ok now");
  EXPECT_EQ(outcomes.Next(), "connected");
  invoker->Stop();
  EXPECT_EQ(outcomes.Next(), "stopped");
}

TEST_F(Connecting, AnInvokerWithoutAnIdFails) {
  invoker_settings.self_id = "";
  const Invoker invoker(invoker_settings, invoker_events);
  EXPECT_EQ(invoker.Call("test.echo", ""), kNoConnection);
  EXPECT_EQ(invoker_events.Next(), "connect failed 201");
}

TEST_F(Connecting, ASecondInvokerDoesNotDisturbTheFirst) {
  const auto host = StartRemoteHost();
  const Invoker first(invoker_settings, invoker_events);
  ASSERT_EQ(first.Call("test.echo", "1"), "ok 1");
  Peer second("invoker", port);
  second.WriteLine("call test.echo 2");
  EXPECT_EQ(second.Next(), kNoConnection);
  EXPECT_EQ(first.Call("test.echo", "3"), "ok 3");
}

TEST_F(Connecting, ALateAnswerToADeadInvokerDoesNotReachItsSuccessor) {
  const auto host = StartHost();
  Peer first("invoker", port);
  first.WriteLine("call test.hold first");
  ASSERT_TRUE(host_events.SkipTo("held first"));
  first.Kill();

  // Both calls have the id 0.
  Peer second("invoker", port);
  second.WriteLine("call test.hold second");
  ASSERT_TRUE(host_events.SkipTo("held second"));
  host->service->AnswerOldest();
  host->service->AnswerOldest();
  EXPECT_EQ(second.Next(), "connected");
  EXPECT_EQ(second.Next(), "ok second");
}

TEST_F(Connecting, AnInvokerSurvivesAHostKilledInTheMiddleOfAWrite) {
  auto host = StartRemoteHost();
  const Invoker invoker(invoker_settings, invoker_events);
  ASSERT_EQ(invoker.Call("test.echo", ""), "ok ");

  host->Signal(SIGSTOP);
  for (int i = 0; i < 16; ++i) Send(invoker, "test.hold", std::string(1 << 20, 'x'));
  const std::string late = invoker.Call("test.hold", "behind more than the socket holds", 50);
  // Only a host that has really gone may cost the connection; say which it was.
  const auto exit_code = host->Wait(std::chrono::milliseconds(0));
  ASSERT_EQ(late, "timed out") << (exit_code ? "the host had exited with " + std::to_string(*exit_code)
                                             : "the host was only stopped");
  host->Kill();
  for (int i = 0; i < 16; ++i) ASSERT_EQ(outcomes.Next(), kNoConnection);

  host = StartRemoteHost();
  EXPECT_EQ(invoker.Call("test.echo", "back"), "ok back");
}

// Each caller dials both hosts; the one that a caller does not take must be free for the other.
TEST_F(Connecting, TwoCallersAtOnceAreEachServedByOneOfTwoHostsOfTheirPeerId) {
  constexpr int kRounds = 8;
  constexpr int kCalls = 50;
  std::string calls;
  for (int i = 0; i < kCalls; ++i) calls += "call test.echo " + std::to_string(i) + "\n";
  for (int round = 0; round < kRounds; ++round) {
    const auto first = StartRemoteHost();
    const auto second = StartRemoteHost(1);
    Peer callers[] = {{"invoker", port}, {"invoker", port}};
    for (auto& caller : callers) caller.Write(calls);
    for (auto& caller : callers) {
      int served = 0, outcomes_seen = 0;
      while (outcomes_seen < kCalls) {
        const std::string line = caller.Next();
        if (line == "nothing") break;
        if (line.rfind("ok ", 0) == 0) ++served;
        if (line.rfind("ok ", 0) == 0 || line.rfind("failed ", 0) == 0 || line == "timed out")
          ++outcomes_seen;
      }
      EXPECT_EQ(served, kCalls) << "round " << round << ", caller " << &caller - callers;
    }
  }
}

class OtherUser : public BusTest {
 protected:
  void SetUp() override {
    if (const auto why = test_support::WhyNoProcessCanRunAs(kNobody); !why.empty()) GTEST_SKIP() << why;
  }
};

TEST_F(OtherUser, IsRefused) {
  const auto host = StartHost();
  (*host)->SetOption("disable_verify", "true");
  Peer invoker("invoker", port, kNobody);
  invoker.WriteLine("call test.echo x");
  EXPECT_EQ(invoker.Next(), kNoConnection);
  EXPECT_EQ(host_events.size(), 0u);
  invoker.Kill();
}

TEST_F(OtherUser, IsAdmittedWhenVerificationIsDisabled) {
  const auto host = StartHost();
  (*host)->SetOption("disable_verify", "1");
  Peer invoker("invoker", port, kNobody);
  invoker.WriteLine("call test.echo x");
  EXPECT_EQ(invoker.Next(), "connected");
  EXPECT_EQ(invoker.Next(), "ok x");
  invoker.Kill();
}

TEST_F(OtherUser, IsAdmittedByAHostOfItsOwn) {
  Peer host("host", port, kNobody);
  ASSERT_TRUE(host.SkipTo(Listening()));
  Peer invoker("invoker", port, kNobody);
  invoker.WriteLine("call test.echo x");
  EXPECT_EQ(invoker.Next(), "connected");
  invoker.Kill();
  host.Kill();
}

}  // namespace
}  // namespace wirehub_test
