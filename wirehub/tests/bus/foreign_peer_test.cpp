#include <gmock/gmock.h>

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
  for (const char* scenario : {"confirm_and_request_in_one_write", "byte_by_byte", "odd_requests",
                               "bodies_of_every_size", "over_ipv6"}) {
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

// Answers "leave.inside" and leaves at once, "leave.after" and lets the test destroy the invoker,
// and hands "leave.elsewhere" to the test, which answers and destroys from its own thread.
class Leaver : public Counted<wirehub::IService> {
 public:
  explicit Leaver(Report report) : report_(std::move(report)) {}
  const char* GetServiceName() override { return "leave"; }
  bool HandleRequest(const char* uri, const char* body, wirehub::IRequestFeature* feature) override {
    const std::string_view api = uri;
    if (api == "leave.elsewhere") {
      held = feature;
    } else {
      feature->DoSuccess(body);
      if (api == "leave.inside") LoadLibrary().destroy_invoker(invoker);
    }
    report_("handled");
    return true;
  }

  wirehub::IServiceInvoker* invoker = nullptr;
  wirehub_refptr<wirehub::IRequestFeature> held;

 private:
  const Report report_;
};

constexpr const char* kLeaveModes[] = {"inside", "after", "elsewhere"};

/// One new invoker that calls, is pushed "leave.MODE" and goes as soon as it has answered.
void AnswerAPushAndLeave(int port, const std::string& mode, const std::string& answer,
                         const Events& outcomes) {
  const Library& library = StartLibrary();
  const Events handled;
  const wirehub_refptr leaver(new Leaver(handled));
  ASSERT_TRUE(
      library.create_invoker("leaver", "self", kSession, kInvokerBizType, port, nullptr, &leaver->invoker));
  leaver->invoker->AddPushHandler(leaver.get());
  leaver->invoker->InvokeService("test.echo", mode.c_str(), NewContext(outcomes).get());
  ASSERT_EQ(handled.Next(), "handled") << mode;
  if (mode == "elsewhere") std::exchange(leaver->held, nullptr)->DoSuccess(answer.c_str());
  if (mode != "inside") library.destroy_invoker(leaver->invoker);
  leaver->invoker->Release();
}

TEST_F(ForeignPeer, APushAnsweredJustBeforeTheInvokerGoesIsAnswered) {
  constexpr int kTrials = 60;
  std::vector<std::string> command = Command("pushes_answered_before_leaving");
  command.push_back(std::to_string(kTrials));
  test_support::ChildProcess remote_host(command);
  ASSERT_EQ(remote_host.ReadLine(), "listening");
  int answered = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    const char* const mode = kLeaveModes[trial % 3];
    AnswerAPushAndLeave(port, mode, std::to_string(trial), outcomes);
    EXPECT_EQ(outcomes.Next(), "ok ");
    const auto line = remote_host.ReadLine();
    answered += line == "answered " + std::to_string(trial);
    EXPECT_EQ(line, "answered " + std::to_string(trial)) << mode;
  }
  EXPECT_EQ(answered, kTrials);
  EXPECT_EQ(remote_host.Wait(), 0);
}

// Our own host as the caller: each push ends in one callback, with the answer. Every tenth answer
// is larger than what a socket takes at once, so that it is still being written when the invoker goes.
TEST_F(ForeignPeer, APushAnsweredJustBeforeTheInvokerGoesReachesItsCaller) {
  const auto host = StartHost();
  for (int trial = 0; trial < 30; ++trial) {
    const std::string mode = kLeaveModes[trial % 3];
    const std::string answer = std::to_string(trial) + std::string(trial % 10 == 9 ? 8 << 20 : 0, 'x');
    (*host)->Push(("leave." + mode).c_str(), answer.c_str(), NewContext(host_events).get());
    AnswerAPushAndLeave(port, mode, answer, outcomes);
    // The push may overtake the answer to the invoker's own call, which then ends stopped.
    EXPECT_THAT(outcomes.Next(), testing::AnyOf("ok " + mode, kStopped));
    EXPECT_EQ(host_events.Next(), "connected");
    EXPECT_TRUE(host_events.Next() == "ok " + answer) << mode << " " << answer.size();
    ASSERT_EQ(host_events.Next(), "disconnected");
  }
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
