/*
 * Creates, stops, destroys and abandons hosts and invokers at awkward moments and checks what
 * their callers and callbacks get to see. Outcomes and connection events arrive in queues that the
 * tests read in order, so a wait for one event often also fixes the moment at which the next step
 * happens. Where a side must be killed, suspended or left to exit, it runs as a process of its
 * own. Other tests cover what the shared library exports, logs and leaves behind in threads and
 * descriptors.
 */
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gmock/gmock.h>

#include <sstream>

#include "bus_fixture.h"

namespace wirehub_test {
namespace {

using LifeCycle = BusTest;

// Through open(), which the thread sanitizer sees. It misses libuv's closing of a descriptor, and
// would take the reuse of that number for a race.
long CountEntries(const char* folder) {
  // The stream takes over the descriptor, and closedir closes both. The count includes "." and
  // ".." and, for /proc/self/fd, this descriptor itself; that is the same in every count, so
  // comparisons hold.
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(fdopendir(open(folder, O_RDONLY)), closedir);
  long count = 0;
  while (readdir(entries.get())) ++count;
  return count;
}

TEST_F(LifeCycle, OnlyTheInterfaceIsExported) {
  const auto symbols = test_support::RunCommand(
      {"nm", "-DC", "--defined-only", "--format=just-symbols", test_support::BinPath("libwirehub.so")});
  std::vector<std::string> names;
  std::istringstream lines(symbols.output);
  for (std::string name; std::getline(lines, name);) {
    if (name[0] != '_') names.push_back(name);  // the linker's and the sanitizers' own
  }
  // The request context's bodies and type information are there for hosts that derive from it.
  EXPECT_THAT(names,
              testing::UnorderedElementsAre(
                  "InitWireHubRuntime", "CreateServiceHost", "CreateServiceInvoker", "DestroyServiceHost",
                  "DestroyServiceInvoker", "wirehub::kIPCEndpoint",
                  "wirehub::IRequestContext::OnSuccess(char const*)",
                  "wirehub::IRequestContext::OnFailure(int, char const*)",
                  "wirehub::IRequestContext::OnTimedout()", "typeinfo for wirehub::IRequestContext",
                  "typeinfo name for wirehub::IRequestContext", "vtable for wirehub::IRequestContext"));
  // dlsym wants the mangled name, while nm above was told to print the readable one.
  EXPECT_STREQ(static_cast<const char*>(dlsym(LoadLibrary().handle, "_ZN7wirehub12kIPCEndpointE")),
               "mirelo_ipc_endpoint");
}

TEST_F(LifeCycle, CreateRefusesBadArgumentsAndFindsAKnownName) {
  const Library& library = LoadLibrary();
  wirehub::IServiceHost* out = nullptr;
  // Has to come before StartLibrary: these arguments are complete, and it is the runtime that has
  // not been started.
  EXPECT_EQ(library.create_host("before", "the", "runtime", 1, port, nullptr, &out), 0);
  StartLibrary();
  EXPECT_EQ(library.create_host(nullptr, "b", "c", 1, port, nullptr, &out), 0);
  EXPECT_EQ(library.create_host("a", nullptr, "c", 1, port, nullptr, &out), 0);
  EXPECT_EQ(library.create_host("a", "b", nullptr, 1, port, nullptr, &out), 0);
  EXPECT_EQ(library.create_host("a", "b", "c", 1, 0, nullptr, &out), 0);
  EXPECT_EQ(library.create_host("a", "b", "c", 1, port, nullptr, nullptr), 0);
  EXPECT_EQ(out, nullptr);
  library.destroy_host(nullptr);
  library.destroy_invoker(nullptr);

  const Host host(host_settings, host_events);
  // The name alone decides: the other ids and port 9 differ from those of the existing host, which
  // is returned all the same.
  ASSERT_EQ(library.create_host("test", "other", "ids", 9, 9, nullptr, &out), 1);
  EXPECT_EQ(out, host.get());
  // The lookup handed out a reference of its own, which is given back here; the Host above keeps
  // its own.
  out->Release();
  EXPECT_EQ(host->SetOption(nullptr, nullptr), 0);
  host->AddService(nullptr);
  host->Push(nullptr, "", NewContext(outcomes).get());
}

TEST_F(LifeCycle, WarningsAndErrorsReachTheFirstLogCallback) {
  // Static because a callback without captures can reach it, and never deleted because the library
  // may still log after this test has ended.
  static const auto* const lines = new Events;
  // The prefix is the length of the part of the text before the message, so the line is cut there
  // into level, file, prefix and message, joined by "|".
  LoadLibrary().init([](int level, const char* file, int, unsigned long prefix, const char* text) {
    const std::string line = text;
    (*lines)(std::to_string(level) + "|" + file + "|" + line.substr(0, prefix) + "|" + line.substr(prefix));
  });
  const Invoker invoker(invoker_settings, invoker_events);
  invoker->InvokeService(nullptr, "", nullptr);
  EXPECT_THAT(lines->Next(),
              testing::MatchesRegex(R"(2\|src/wirehub/service_invoker\|\[[0-9]+:[0-9]+:[0-9:]{8})"
                                    R"(\.[0-9]{3}:ERROR:service_invoker\([0-9]+\)\] \|)"
                                    "\\[ServiceInvoker\\] InvokeService invalid args!\n"));
}

TEST_F(LifeCycle, StopFailsPendingCallsAndRefusesNewOnes) {
  const auto host = StartHost();
  // The invoker's events go into the same queue as the outcomes of its calls, which fixes their
  // order too: connected, 120 failures, then stopped.
  const Invoker invoker(invoker_settings, outcomes);
  for (int i = 0; i < 120; ++i) Send(invoker, "test.hold", "");
  ASSERT_EQ(outcomes.Next(), "connected");
  invoker->Stop();
  // A second Stop must be harmless and must not add an event between the failures.
  invoker->Stop();
  Send(invoker, "test.echo", "too late");
  for (int i = 0; i < 120; ++i) ASSERT_EQ(outcomes.Next(), kStopped);
  EXPECT_EQ(outcomes.Next(), "stopped");
}

TEST_F(LifeCycle, CallbacksMayRetryAndStop) {
  const auto host = StartRemoteHost();
  const Invoker invoker(invoker_settings, invoker_events);
  std::atomic<int> failures{0};
  for (int i = 0; i < 3; ++i) {
    // Uses the invoker from inside its own callback. The retries find no host, and the third
    // failure stops the invoker right after sending its retry, so all three retries end as
    // stopped.
    const auto retry = [&](const std::string&) {
      Send(invoker, "test.echo", "again");
      if (++failures == 3) invoker->Stop();
    };
    invoker->InvokeService("test.hold", std::to_string(i).c_str(), NewContext(retry).get());
  }
  // The kill has to wait until the host holds the last call; otherwise a call might not have
  // reached it yet.
  ASSERT_TRUE(host->SkipTo("held 2"));
  host->Kill();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(outcomes.Next(), kStopped);
  EXPECT_TRUE(invoker_events.SkipTo("stopped"));
  EXPECT_EQ(failures, 3);
}

TEST_F(LifeCycle, AnAnswerGivenJustBeforeStopArrives) {
  struct Quit : Counted<wirehub::IService> {
    const char* GetServiceName() override { return "quit"; }
    bool HandleRequest(const char*, const char*, wirehub::IRequestFeature* feature) override {
      feature->DoSuccess("bye");
      // Stops the host from within its own handler, before HandleRequest has returned, when the
      // answer may not have been sent yet.
      host->Stop();
      return true;
    }
    wirehub_refptr<wirehub::IServiceHost> host;
  };
  const auto host = StartHost();
  const wirehub_refptr quit(new Quit);
  // Set before the service is added, because from then on a request can reach the handler, which
  // uses it.
  quit->host = host->get();
  (*host)->AddService(quit.get());
  const Invoker invoker(invoker_settings, invoker_events);
  EXPECT_EQ(invoker.Call("quit.now", ""), "ok bye");
}

TEST_F(LifeCycle, AnAnswerGivenFromAnotherThreadJustBeforeDestroyArrives) {
  // Whether the answer or the end comes first is a race, so one round proves little. The trial
  // number in the body tells a late answer from that of the current round.
  for (int trial = 0; trial < 20; ++trial) {
    auto host = StartHost();
    const Invoker invoker(invoker_settings, Events());
    Send(invoker, "test.hold", std::to_string(trial));
    ASSERT_TRUE(host_events.SkipTo("held " + std::to_string(trial)));
    host->service->AnswerOldest();
    host.reset();
    ASSERT_TRUE(host_events.SkipTo("stopped"));
    EXPECT_EQ(outcomes.Next(), "ok " + std::to_string(trial));
  }
}

TEST_F(LifeCycle, DestroyingAHostThatNeverStartedFailsItsPushesQuietly) {
  {
    const Host host(host_settings, host_events);
    host->Stop();
    host->Push("test.echo", "", NewContext(outcomes).get());
  }
  EXPECT_EQ(outcomes.Next(), kStopped);
  // Objects may go a little later than the Host. Once none is left, no callback can follow, which
  // makes the empty queue below conclusive.
  ASSERT_TRUE(test_support::WaitUntil([] { return g_live_objects == 0; }));
  EXPECT_EQ(host_events.size(), 0u);
}

TEST_F(LifeCycle, AnAnswerAfterDestroyIsHarmless) {
  auto host = StartHost();
  // A reference of its own keeps the service, and the request it holds, alive after the host has
  // been destroyed.
  const auto service = host->service;
  const Invoker invoker(invoker_settings, invoker_events);
  Send(invoker, "test.hold", "x");
  ASSERT_TRUE(host_events.SkipTo("held x"));
  host.reset();
  ASSERT_EQ(host_events.Next(), "stopped");
  EXPECT_EQ(outcomes.Next(), kNoConnection);
  service->AnswerOldest();
}

TEST_F(LifeCycle, ASuccessorWithTheSameIdsAlwaysWorksAndNothingPilesUp) {
  // Starts a host and destroys it at once, perhaps before it listens, then has a second one with
  // the same ids serve two pairs of invokers, of which the first leaves its call unanswered.
  const auto round = [&] {
    const Events events;
    { Host(host_settings, Events())->Start(); }
    const Host host(host_settings, events);
    host->Start();
    ASSERT_TRUE(events.SkipTo(Listening()));
    for (int i = 0; i < 2; ++i) {
      { Invoker(invoker_settings, Events())->InvokeService("test.echo", "abandoned", nullptr); }
      ASSERT_EQ(Invoker(invoker_settings, Events()).Call("test.echo", "x"), "ok x");
    }
  };
  // The first round brings up whatever stays for good, so that it is part of the counts taken
  // next.
  round();
  const long threads = CountEntries("/proc/self/task");
  const long descriptors = CountEntries("/proc/self/fd");
  for (int i = 0; i < 25; ++i) ASSERT_NO_FATAL_FAILURE(round());
  // Repeated until it holds, since threads and descriptors may still be on their way out. Fewer
  // than at the start is fine too.
  EXPECT_TRUE(test_support::WaitUntil([&] {
    return CountEntries("/proc/self/task") <= threads && CountEntries("/proc/self/fd") <= descriptors;
  }));
}

TEST_F(LifeCycle, AHostThatLagsSeesTheOldInvokerGoBeforeTheNewOneComes) {
  const auto host = StartRemoteHost();
  auto invoker = std::make_unique<Invoker>(invoker_settings, Events());
  ASSERT_EQ(invoker->Call("test.echo", ""), "ok ");

  host->Signal(SIGSTOP);
  // The stopped process reads nothing, so this call stays in its socket unread and times out after
  // 20 ms.
  ASSERT_EQ(invoker->Call("test.hold", "unread", 20), "timed out");
  invoker.reset();
  invoker = std::make_unique<Invoker>(invoker_settings, Events());
  Send(*invoker, "test.echo", "new");
  // Serves as a pause of 100 ms in which the new invoker can connect while the host is still
  // stopped. Once woken, the host finds the end of the old connection and the hello of the new one
  // together, both with the same ids.
  ASSERT_EQ(invoker->Call("test.hold", "lets the hello leave", 100), "timed out");
  host->Signal(SIGCONT);
  EXPECT_EQ(outcomes.Next(), "ok new");
}

TEST_F(LifeCycle, ClosingTheLibraryLeavesItsThreadsTheirCode) {
  const auto host = StartHost();
  ASSERT_EQ(dlclose(LoadLibrary().handle), 0);
  // Needs the library's code after dlclose, both for the running host and for a new invoker; had
  // it been unmapped, this would crash.
  EXPECT_EQ(Invoker(invoker_settings, invoker_events).Call("test.echo", "x"), "ok x");
}

TEST_F(LifeCycle, ExitDuringTrafficIsClean) {
  const auto host = StartRemoteHost();
  // The invoker leaves first, because the host must still serve the second pass, in which it is
  // the one to go.
  for (const bool host_exits : {false, true}) {
    Peer invoker("invoker", port);
    invoker.WriteLine("flood call test.echo mark");
    ASSERT_TRUE(invoker.SkipTo("ok mark"));
    Peer& leaver = host_exits ? *host : invoker;
    // The end of its input makes the process exit while calls are still flowing; a crash on the
    // way out would show in the exit code.
    leaver.CloseInput();
    EXPECT_EQ(leaver.Wait(), 0);
  }
}

}  // namespace
}  // namespace wirehub_test
