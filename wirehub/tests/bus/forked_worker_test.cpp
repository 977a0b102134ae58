#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "bus_fixture.h"

namespace wirehub_test {
namespace {

/// Kills the children that a worker forked and reaps them. A child whose parent has ended becomes
/// this process's, which marks itself for that; so the worker must end first. Where the mark cannot
/// be had (qemu's user mode refuses it), the child goes to the system's reaper, and is only killed.
class Orphans {
 public:
  Orphans() : reaps_(prctl(PR_SET_CHILD_SUBREAPER, 1) == 0) {}
  Orphans(const Orphans&) = delete;
  ~Orphans() {
    for (const pid_t pid : pids_) {
      kill(pid, SIGKILL);
      if (!reaps_) continue;
      EXPECT_TRUE(test_support::WaitUntil([pid] { return waitpid(pid, nullptr, WNOHANG) == pid; }))
          << "the worker's child " << pid << " was never reaped";
    }
    if (reaps_) prctl(PR_SET_CHILD_SUBREAPER, 0);
  }
  void Add(pid_t pid) { pids_.push_back(pid); }

 private:
  const bool reaps_;
  std::vector<pid_t> pids_;
};

struct WorkerCase {
  const char* name;
  /// What the child does with the host and the invoker that it inherited: "keep" or "destroy".
  const char* child;
  /// Or it destroys its host and invoker and lives on.
  bool parent_exits;
};

constexpr WorkerCase kWorkerCases[] = {
    {"ParentExits", "keep", true},
    {"ParentExitsAfterTheChildDestroyedWhatItInherited", "destroy", true},
    {"ParentDestroysEverythingAndLivesOn", "keep", false},
};

void PrintTo(const WorkerCase& row, std::ostream* out) { *out << row.name; }

class ForkedWorker : public BusTest, public testing::WithParamInterface<WorkerCase> {};

// A worker process that a program forks, and that does not exec, holds nothing of the library's: once
// the program lets go, its port is free and the processes at the other end of its connections know.
TEST_P(ForkedWorker, ThatOutlivesItsParentKeepsNoneOfTheParentsPortsOrConnections) {
  const WorkerCase& row = GetParam();
  const auto called_host = StartHost();
  const PortWindow worker_ports;
  const int worker_port = worker_ports.first();
  Orphans orphans;
  Peer parent("worker", worker_port, port);
  ASSERT_TRUE(parent.SkipTo("listening " + std::to_string(worker_port)));
  parent.WriteLine("call test.echo parent");
  ASSERT_TRUE(parent.SkipTo("ok parent"));
  ASSERT_EQ(host_events.Next(), "connected");

  const Events caller_events;
  const Invoker caller({worker_port, kInvokerBizType, "caller"}, caller_events);
  ASSERT_EQ(caller.Call("test.echo", "caller"), "ok caller");
  Send(caller, "test.hold", "pending");
  ASSERT_TRUE(parent.SkipTo("held pending"));

  parent.WriteLine(std::string("fork ") + row.child);
  const std::string forked = parent.Next();
  ASSERT_EQ(forked.rfind("forked ", 0), 0u) << forked;
  orphans.Add(std::stoi(forked.substr(7)));
  if (row.parent_exits) {
    parent.CloseInput();
    ASSERT_EQ(parent.Wait(), 0);
  } else {
    parent.WriteLine("destroy");
    ASSERT_TRUE(parent.SkipTo("stopped"));
    ASSERT_TRUE(parent.SkipTo("stopped"));
  }

  EXPECT_EQ(outcomes.Next(), kNoConnection) << "the parent's caller was not told";
  EXPECT_TRUE(caller_events.SkipTo("disconnected"));
  EXPECT_TRUE(host_events.SkipTo("disconnected")) << "the host that the parent called was not told";
  const Invoker newcomer({port, kInvokerBizType, "newcomer"}, [](const std::string&) {});
  EXPECT_EQ(newcomer.Call("test.echo", "newcomer"), "ok newcomer");
  // A process that lives on after destroying its host frees the port only at its own end.
  if (row.parent_exits) {
    EXPECT_TRUE(test_support::WaitUntil([&] { return ListenOn(worker_port).is_valid(); }))
        << "the parent's port stays taken";
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, ForkedWorker, testing::ValuesIn(kWorkerCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wirehub_test
