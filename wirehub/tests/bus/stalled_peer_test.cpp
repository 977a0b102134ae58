/*
 * Measures what a peer process costs and how it recovers while the process at the other end of its
 * connection is stopped by a signal. The parameterised test runs two child processes, steers them
 * by lines of text and reads the sender's memory from /proc. The other test keeps the invoker in
 * the test process, so that the outcome of each call can be read in order.
 */
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>

#include "bus_fixture.h"

namespace wirehub_test {
namespace {

using std::chrono::steady_clock;

/// Resident memory of a process, in bytes.
long ResidentBytes(pid_t pid) {
  // The file is read word by word, and "VmRSS: 2048 kB" gives 2097152. A process that is gone
  // leaves nothing to read, so the result is -1.
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string name; status >> name;) {
    long kilobytes = 0;
    if (name == "VmRSS:" && status >> kilobytes) return kilobytes * 1024;
  }
  return -1;
}

// Memory that the address sanitizer holds back after it was freed would count as growth.
test_support::ProcessOptions WithoutQuarantine() {
  const char* const inherited = std::getenv("ASAN_OPTIONS");
  test_support::ProcessOptions options;
  // Of two settings of one option the later counts, so these come after the inherited ones.
  options.environment = {"ASAN_OPTIONS=" + std::string(inherited ? inherited : "") +
                         ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"};
  return options;
}

struct Direction {
  const char* name;
  const char* sender;
  const char* stopped;
  const char* probe;
};

constexpr Direction kDirections[] = {
    {"CallsToAStoppedHost", "invoker", "host", "call test.echo back"},
    {"PushesToAStoppedInvoker", "host", "invoker", "push test.echo back"},
};

class StalledPeer : public BusTest, public testing::WithParamInterface<Direction> {};

// 64 calls of 64 KiB in flight, each timing out after 100 ms: before their frames were let go, 1792
// time-outs left about 115 MiB behind.
TEST_P(StalledPeer, CostsBoundedMemoryAndIsServedSoonAfterItResumes) {
  constexpr long kMaxGrowthBytes = 24 << 20;
  const Direction& row = GetParam();
  const bool host_sends = std::string(row.sender) == "host";
  const auto start = [&](const std::string& role) {
    // Only the sender is measured, so only it runs without quarantine.
    auto peer = role == row.sender ? std::make_unique<Peer>(role, port, WithoutQuarantine())
                                   : std::make_unique<Peer>(role, port);
    // The invoker is started after this wait, so it finds the port open.
    if (role == "host") {
      EXPECT_TRUE(peer->SkipTo(Listening()));
    }
    return peer;
  };
  const auto host = start("host");
  const auto invoker = start("invoker");
  invoker->WriteLine("call test.echo hello");
  ASSERT_TRUE(invoker->SkipTo("ok hello"));
  Peer& sender = host_sends ? *host : *invoker;
  Peer& stopped = host_sends ? *invoker : *host;

  stopped.Signal(SIGSTOP);
  sender.WriteLine("stream 64 65536 100");
  ASSERT_TRUE(sender.SkipTo("timeouts 256"));
  // The first 256 time-outs let buffers reach their working size. The 1792 that follow carry 112
  // MiB of bodies, far above the limit of 24 MiB if they were kept.
  const long before = ResidentBytes(sender.pid());
  ASSERT_TRUE(sender.SkipTo("timeouts 2048"));
  const long growth = ResidentBytes(sender.pid()) - before;
  EXPECT_LT(growth, kMaxGrowthBytes) << "the sender grew by " << (growth >> 20) << " MiB";

  stopped.Signal(SIGCONT);
  sender.WriteLine(row.probe);
  const auto deadline = steady_clock::now() + std::chrono::seconds(5);
  bool answered = false;
  while (!answered && steady_clock::now() < deadline) {
    // Lines other than the answer are dropped, and each wait gets only the time that remains.
    const auto line = sender.ReadLine(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now()));
    answered = line == "ok back";
  }
  EXPECT_TRUE(answered) << "no answer within five seconds of the peer's return";
  host->Kill();
  invoker->Kill();
}

using StalledHost = BusTest;

// The frames of four such calls fill what a connection may hold.
TEST_F(StalledHost, ACallBeyondTheQueueLimitFailsAtOnceAndOnlyOnce) {
  const auto host = StartRemoteHost();
  const Invoker invoker(invoker_settings, invoker_events);
  ASSERT_EQ(invoker.Call("test.echo", "x"), "ok x");
  host->Signal(SIGSTOP);
  // Four bodies make 240 MiB, a fifth would make 300 MiB.
  const std::string large(60 << 20, 'x');
  for (int i = 0; i < 5; ++i) Send(invoker, "test.echo", large);
  // The last call sent is the first to report, since the other four still wait for the stopped
  // host.
  EXPECT_EQ(outcomes.Next(), "failed 1006 queue full");
  host->Kill();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(outcomes.Next(), kNoConnection);
}

INSTANTIATE_TEST_SUITE_P(Bus, StalledPeer, testing::ValuesIn(kDirections),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace wirehub_test
