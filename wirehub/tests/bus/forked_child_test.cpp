/*
 * Forks this process and checks from the parent what the child could still do with the library.
 * InChild runs a function in the copy, carries its reports back through a pipe as lines and adds
 * the exit code. Tally, used inside the child, turns the outcomes of calls into such reports and
 * counts them. The expectations stand in the parent, because the child ends without returning to
 * the test framework.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "bus_fixture.h"

namespace wirehub_test {
namespace {

class ForkedChild : public BusTest {
 protected:
  void SetUp() override {
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "the thread sanitizer cannot follow threads started after a multi-threaded fork";
#endif
  }
};

// Longer than the 10 seconds of Tally::WaitFor, so that a child whose calls never end can still
// report that before it is killed.
constexpr std::chrono::seconds kChildLimit{30};
constexpr int kCallTimeoutMs = 3000;

struct ChildResult {
  std::vector<std::string> reports;
  /// The exit code, or -1 when the child had to be killed.
  int exit_code = -1;
};

// Holds plain numbers and has no destructor. InChild closes both ends, so a Pipe serves for one
// run.
struct Pipe {
  Pipe() {
    // After a failure both ends are -1, for which InChild returns no reports and the exit code -1,
    // without forking.
    if (pipe2(ends, O_CLOEXEC) != 0) ends[0] = ends[1] = -1;
  }
  int ends[2];
};

/// Runs `child` in a forked copy of this process, which ends when it returns. Each report is a line
/// that the copy writes into the pipe, whose ends this closes; a copy that outlives the limit is killed.
ChildResult InChild(const std::function<void(const Report& report)>& child, const Pipe& pipe = Pipe()) {
  const int* const pipe_ends = pipe.ends;
  if (pipe_ends[0] < 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_ends[0]);
    const int out = pipe_ends[1];
    child([out](const std::string& event) {
      // The newline ends the report, and one write carries the whole line, so that short reports
      // from several threads do not mix in the pipe.
      const std::string line = event + "\n";
      [[maybe_unused]] const ssize_t written = write(out, line.data(), line.size());
    });
    // Skips exit handlers, static destructors and the flushing of stdio buffers, all of which
    // belong to the parent and would otherwise run or print a second time.
    _exit(0);
  }
  // While the parent kept its own copy of the writing end, read() would never return 0 after the
  // child had gone.
  close(pipe_ends[1]);
  const base::ScopedFd in(pipe_ends[0]);
  ChildResult result;
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kChildLimit;
  for (;;) {
    // Worked out anew in each pass, so that the limit holds for the whole run and not for each
    // report.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable{in.get(), POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[512];
    const ssize_t got = read(in.get(), buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  int status = 0;
  // A child that used up the limit still gets a second to end by itself.
  const auto left = std::max(
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()),
      std::chrono::milliseconds(1000));
  // Polls with WNOHANG, since a blocking waitpid() could not keep to a limit. A child ended by a
  // signal is reaped here too, but leaves the exit code at -1.
  if (!test_support::WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, left)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  }
  // Only text with a newline after it counts: "a\nb\nc" gives "a" and "b", and drops the
  // unfinished "c".
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    result.reports.push_back(text.substr(start, end - start));
  }
  return result;
}

/// Waits for `count` reports from the contexts of the calls it makes.
class Tally {
 public:
  explicit Tally(Report report) : report_(std::move(report)) {}

  // The tag tells the calls apart: outcome "ok own" under the tag "own" is reported as "own ok
  // own". The callback points to this Tally, which must therefore outlive the calls.
  wirehub_refptr<wirehub::IRequestContext> Context(const std::string& tag) {
    return NewContext(
        [this, tag](const std::string& outcome) {
          // Reported before it is counted, so that once WaitFor returns true the lines are already
          // in the pipe.
          report_(tag + " " + outcome);
          ++done_;
        },
        kCallTimeoutMs);
  }
  bool WaitFor(int count) const {
    return test_support::WaitUntil([&] { return done_ >= count; }, std::chrono::seconds(10));
  }

 private:
  const Report report_;
  std::atomic<int> done_{0};
};

int Count(const std::vector<std::string>& reports, const std::string& report) {
  return static_cast<int>(std::count(reports.begin(), reports.end(), report));
}

TEST_F(ForkedChild, EndsTheCallsOfWhatItInheritedAndServesWhatItMakes) {
  const auto host = StartHost();
  const Invoker invoker(invoker_settings, invoker_events);
  // Answered calls make sure that the invoker has a live connection at the fork, not one still
  // being set up.
  for (const char* body : {"1", "2", "3"})
    ASSERT_EQ(invoker.Call("test.echo", body), std::string("ok ") + body);
  const PortWindow child_ports;

  const ChildResult child = InChild([&](const Report& report) {
    Tally tally(report);
    for (int i = 0; i < 3; ++i)
      invoker->InvokeService("test.echo", "inherited", tally.Context("inherited").get());
    (*host)->Push("test.echo", "inherited", tally.Context("push").get());

    // The same names as what it inherited, on ports of its own.
    const Events own_host_events;
    const Host own_host({child_ports.first(), kHostBizType}, own_host_events);
    own_host->Start();
    if (!own_host_events.SkipTo("listening " + std::to_string(child_ports.first()))) report("no listener");
    const Invoker own_invoker({child_ports.first(), kInvokerBizType}, [](const std::string&) {});
    own_invoker->InvokeService("test.echo", "own", tally.Context("own").get());
    // Five are three calls on the inherited invoker, one push on the inherited host and one call
    // on the child's own invoker.
    report(tally.WaitFor(5) ? "all ended" : "some never ended");
  });

  EXPECT_EQ(child.exit_code, 0);
  EXPECT_EQ(Count(child.reports, "inherited " + std::string(kStopped)), 3)
      << testing::PrintToString(child.reports);
  EXPECT_EQ(Count(child.reports, "push " + std::string(kStopped)), 1)
      << testing::PrintToString(child.reports);
  EXPECT_EQ(Count(child.reports, "own ok own"), 1) << testing::PrintToString(child.reports);
  EXPECT_EQ(Count(child.reports, "all ended"), 1) << testing::PrintToString(child.reports);

  // The parent's connection must have survived whatever the child did with its copy.
  EXPECT_EQ(invoker.Call("test.echo", "after"), "ok after");
  EXPECT_EQ(host_events.Next(), "connected");
}

// Threads that hold the library's locks when another forks do not exist in the child.
TEST_F(ForkedChild, ForksAmidBusyThreadsGiveChildrenThatWork) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP()
      << "the address sanitizer's allocator keeps in a child the locks that other threads held at the fork";
#endif
  const auto host = StartHost();
  constexpr int kRounds = 4;
  // Made before the threads start, since the thread sanitizer takes a descriptor that one thread
  // closed and another opened again for a race.
  const std::vector<Pipe> pipes(kRounds);
  const PortWindow child_ports;
  std::atomic<bool> done{false};
  std::vector<std::thread> churners;
  for (int t = 0; t < 2; ++t) {
    churners.emplace_back([&, t] {
      // Each thread has a business type of its own, one or two above that of the child's invoker,
      // so that the churning invokers do not share ids.
      const Settings settings{port, kInvokerBizType + 1 + t, "churn" + std::to_string(t)};
      while (!done) Invoker(settings, [](const std::string&) {});
    });
  }
  for (int round = 0; round < kRounds; ++round) {
    const ChildResult child = InChild(
        [&](const Report& report) {
          Tally tally(report);
          const Events own_host_events;
          const Host own_host({child_ports.first(), kHostBizType}, own_host_events);
          own_host->Start();
          if (!own_host_events.SkipTo("listening " + std::to_string(child_ports.first())))
            report("no listener");
          const Invoker own_invoker({child_ports.first(), kInvokerBizType}, [](const std::string&) {});
          own_invoker->InvokeService("test.echo", "own", tally.Context("own").get());
          // The result can be ignored: a missing outcome shows in the parent as a missing line.
          tally.WaitFor(1);
        },
        pipes[round]);
    EXPECT_EQ(child.exit_code, 0) << "round " << round;
    // Compares the whole list, so that "no listener" or a second outcome fails it as well. It must
    // not be an ASSERT, which would return past the joins and destroy running threads, ending the
    // process.
    EXPECT_EQ(child.reports, std::vector<std::string>{"own ok own"}) << "round " << round;
  }
  done = true;
  for (auto& churner : churners) churner.join();
}

}  // namespace
}  // namespace wirehub_test
