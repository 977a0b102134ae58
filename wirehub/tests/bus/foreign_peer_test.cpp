#include "bus_fixture.h"

namespace wirehub_test {
namespace {

/// The scenarios of wire/scenarios.py, against a real host or invoker.
class ForeignPeer : public BusTest {
 protected:
  std::vector<std::string> Command(const std::string& scenario) const {
    const std::string script = test_support::SourcePath("wirehub/tests/wire/scenarios.py");
    return {test_support::kPython, "-B", script, std::to_string(port), kSession, scenario};
  }
  int Play(const std::string& scenario) const {
    return test_support::RunCommand(Command(scenario)).exit_code;
  }
};

TEST_F(ForeignPeer, CallsAHostFromTheWireDescriptionAlone) {
  const auto host = StartHost();
  for (const char* scenario : {"confirm_and_request_in_one_write", "byte_by_byte", "odd_requests"}) {
    EXPECT_EQ(Play(scenario), 0) << scenario;
  }
}

TEST_F(ForeignPeer, UnreadableAnswersDoNotCompleteAPush) {
  const auto host = StartHost();
  (*host)->Push("any.api", "news", NewContext(outcomes).get());
  EXPECT_EQ(Play("garbage_before_push_response"), 0);
  EXPECT_EQ(outcomes.Next(), "ok the real one");
}

TEST_F(ForeignPeer, AnInvokerPicksTheSoundHostAndIgnoresItsUnreadableAnswers) {
  test_support::ChildProcess hosts(Command("hosts_good_and_bad"));
  ASSERT_EQ(hosts.ReadLine(), "listening");
  const Invoker invoker(invoker_settings, invoker_events);
  EXPECT_EQ(invoker.Call("any.api", "question"), "ok the real one");
  EXPECT_EQ(hosts.Wait(), 0);
}

class HostilePeer : public ForeignPeer, public testing::WithParamInterface<const char*> {};

TEST_P(HostilePeer, IsDroppedAndARealInvokerIsServedAfterwards) {
  const auto host = StartHost();
  EXPECT_EQ(Play(GetParam()), 0);
  EXPECT_EQ(Invoker(invoker_settings, invoker_events).Call("test.echo", "x"), "ok x");
}

INSTANTIATE_TEST_SUITE_P(Wire, HostilePeer,
                         testing::Values("bad_hellos", "bad_confirms", "bad_sealed_frames", "mutated_hellos",
                                         "silence", "no_confirm"),
                         [](const auto& row) { return std::string(row.param); });

TEST_F(ForeignPeer, IdleConnectionsDoNotKeepAnInvokerOut) {
  const auto host = StartHost();
  std::vector<base::ScopedFd> idle;
  for (int i = 0; i < 200; ++i) idle.push_back(ConnectTo(port));
  EXPECT_EQ(Invoker(invoker_settings, invoker_events).Call("test.echo", "x"), "ok x");
}

}  // namespace
}  // namespace wirehub_test
