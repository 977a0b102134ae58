#include "bus_fixture.h"

namespace wirehub_test {
namespace {

using Calls = BusTest;

TEST_F(Calls, ReachAServiceInAnotherProcess) {
  const auto host = StartRemoteHost();
  const Invoker invoker(invoker_settings, invoker_events);
  const std::string awkward = "{\"k\":\"\\\t\n\x01\x7f 会议 \xff\xfe\"}";
  const struct {
    std::string uri, body, outcome;
  } kCases[] = {
      {"test.echo", "", "ok "},
      {"test.echo", awkward, "ok " + awkward},
      {".test..echo.more", "routed", "ok routed"},
      {"test.fail", "because", "failed 7 because"},
      {"test.status", "fine", "ok "},
      {"test.nulls", "x", "ok "},
      {"test.refuse", "x", kNotFound},
      {"other.echo", "x", kNotFound},
      {"test.", "x", kNotFound},
      {"", "x", kNotFound},
  };
  for (const auto& row : kCases) {
    Send(invoker, row.uri.c_str(), row.body);
    EXPECT_EQ(outcomes.Next(), row.outcome) << row.uri;
  }
  EXPECT_EQ(invoker_events.Next(), "connected");

  std::string large;
  while (large.size() < (8 << 20)) large += std::to_string(large.size()) + awkward;
  EXPECT_TRUE(invoker.Call("test.echo", large) == "ok " + large);
}

TEST_F(Calls, AnAnswerAfterTheTimeoutIsDropped) {
  const auto host = StartHost();
  const Invoker invoker(invoker_settings, invoker_events);
  invoker->InvokeService("test.echo", "nobody waits for this", nullptr);
  ASSERT_EQ(invoker.Call("test.echo", "connected"), "ok connected");

  Send(invoker, "test.hold", "late", 50);
  EXPECT_EQ(outcomes.Next(), "timed out");
  ASSERT_TRUE(host_events.SkipTo("held late"));
  host->service->AnswerOldest();
  EXPECT_EQ(invoker.Call("test.echo", "next"), "ok next");
}

TEST_F(Calls, PushesWaitForAnInvokerAndUnhandledOnesAreReported) {
  const auto host = StartHost();
  (*host)->Push("test.echo", "expires", NewContext(outcomes, 0).get());
  EXPECT_EQ(outcomes.Next(), "timed out");
  (*host)->Push("test.echo", "early", NewContext(outcomes).get());

  Peer invoker("invoker", port);
  invoker.WriteLine("call test.echo hello");
  EXPECT_EQ(outcomes.Next(), "ok early");

  (*host)->Push("nobody.listens", "news", NewContext(outcomes).get());
  EXPECT_EQ(outcomes.Next(), kNotFound);
  EXPECT_TRUE(invoker.SkipTo("unhandled nobody.listens news"));

  (*host)->Push("test.hold", "doomed", NewContext(outcomes).get());
  ASSERT_TRUE(invoker.SkipTo("held doomed"));
  invoker.Kill();
  EXPECT_EQ(outcomes.Next(), kNoConnection);
}

TEST_F(Calls, AtMostAHundredAreInFlightAndTheyLeaveInOrder) {
  const auto host = StartHost();
  const Invoker invoker(invoker_settings, invoker_events);
  for (int i = 0; i < 250; ++i) Send(invoker, "test.hold", std::to_string(i));
  ASSERT_EQ(host_events.Next(), "connected");
  for (int i = 0; i < 100; ++i) ASSERT_EQ(host_events.Next(), "held " + std::to_string(i));

  for (int i = 0; i < 250; ++i) {
    if (i % 50 == 0) {
      // The push's answer travels behind anything that the invoker has already sent.
      (*host)->Push("test.echo", "", NewContext(host_events).get());
      ASSERT_EQ(host_events.Next(), "ok ");
    }
    host->service->AnswerOldest();
    ASSERT_EQ(outcomes.Next(), "ok " + std::to_string(i));
    if (i < 150) {
      ASSERT_EQ(host_events.Next(), "held " + std::to_string(i + 100));
    }
  }
}

TEST_F(Calls, CallsBehindAHundredTimeoutsStillLeave) {
  const auto host = StartHost();
  const Invoker invoker(invoker_settings, invoker_events);
  ASSERT_EQ(invoker.Call("test.echo", ""), "ok ");
  const Events expired;
  for (int i = 0; i < 100; ++i) invoker->InvokeService("test.hold", "", NewContext(expired, 300).get());
  for (int i = 0; i < 150; ++i) Send(invoker, "test.echo", std::to_string(i));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(expired.Next(), "timed out");
  for (int i = 0; i < 150; ++i) ASSERT_EQ(outcomes.Next(), "ok " + std::to_string(i));
}

TEST_F(Calls, AnOversizedBodyCostsTheChannelButNotTheInvoker) {
  const auto host = StartHost();
  const Invoker invoker(invoker_settings, invoker_events);
  EXPECT_EQ(invoker.Call("test.echo", std::string(0x4000000, 'x')), kNoConnection);
  ASSERT_TRUE(host_events.SkipTo("disconnected"));
  EXPECT_EQ(invoker.Call("test.echo", "small"), "ok small");
}

}  // namespace
}  // namespace wirehub_test
