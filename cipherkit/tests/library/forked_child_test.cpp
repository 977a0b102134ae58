// A host that forks after lib_so_init, as a worker or a helper that does not exec. The parent's device runs
// in the test's own process, so each test needs a process to itself.

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../host/folder_host.h"
#include "device.h"
#include "held_control_thread.h"
#include "keystore/device_state.h"
#include "pipeline/request_queue.h"

namespace library_test {
namespace {

using Report = std::function<void(const std::string& line)>;

constexpr std::chrono::seconds kChildLimit{30};

#ifdef __SANITIZE_THREAD__
constexpr bool kChildMayStartThreads = false;
#else
constexpr bool kChildMayStartThreads = true;
#endif
#ifdef __SANITIZE_ADDRESS__
constexpr bool kChildMayAllocateAfterBusyThreads = false;
#else
constexpr bool kChildMayAllocateAfterBusyThreads = true;
#endif

/// Runs `child` in a forked copy of this process, which ends when it returns, and gives back the lines that
/// it reported and how it ended. An alarm ends a copy that hangs, and the parent kills one that outlives it.
std::vector<std::string> InChild(const std::function<void(const Report&)>& child) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return {"no pipe"};
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(static_cast<unsigned>(kChildLimit.count()));
    close(ends[0]);
    child([out = ends[1]](const std::string& event) {
      const std::string line = event + "\n";
      [[maybe_unused]] const ssize_t written = write(out, line.data(), line.size());
    });
    _exit(0);
  }
  close(ends[1]);
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + kChildLimit + std::chrono::seconds(5);
  for (char buffer[512];;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd readable{ends[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  close(ends[0]);
  int status = 0;
  if (!test_support::WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                               std::chrono::seconds(5))) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                    : "signal " + std::to_string(WTERMSIG(status)));
  return lines;
}

std::string Said(const char* what, const Reply& reply) { return what + (" " + std::to_string(reply.code)); }

std::string Said(const char* what, int code) { return what + (" " + std::to_string(code)); }

int Start(const std::string& folder) {
  int err = 1;
  const int result = lib_so_init(test_host::FolderStorage(folder), &err);
  return result == 0 ? err : err == 0 ? -1 : err;
}

// The child's copy of the library has no thread, as a new process before lib_so_init: a call gives -513 at
// once, the exported get hands out the child's inner events, and lib_so_init starts the threads anew over the
// stored records, with which the device works as it did in the parent.
TEST(ForkedChild, StartsTheLibraryAnewAndWorksAsANewProcess) {
  if (!kChildMayStartThreads) GTEST_SKIP() << "the thread sanitizer ends a forked child that starts a thread";
  keycentre::KeyCentre centre;
  Device device(centre, "1001", Device::kThisProcess);
  device.Connect().FetchSessionKey("chat");
  const Bytes plain = Pattern(16);
  const Bytes cipher = device.TalkEncrypt("chat", plain).value();
  const Bytes digest = device.Call("lib_so_cal_hash", {plain, 32, Arg('b', "32")}).value();
  const std::string folder = device.folder.path().value();

  const std::vector<std::string> lines = InChild([&](const Report& report) {
    report(Said("hash before the start", device.Call("lib_so_cal_hash", {plain, 32, Arg('b', "32")})));
    request_frame* frame = nullptr;
    report(Said("send", cipherkit::send_inner_frame(cipherkit::InnerEvent::kChannelLost)));
    if (cipherkit::queue_get_msg_from_request_queue(&frame) == 0) {
      report(Said("taken", static_cast<int>(frame->cmd)));
      cipherkit::release_frame(frame);
    }
    report(Said("start", Start(folder)));
    report(Said("state", device.State()));
    const Reply hash = device.Call("lib_so_cal_hash", {plain, 32, Arg('b', "32")});
    report(hash.code == 0 && hash.value() == digest ? "hash ok" : Said("hash", hash));
    const Reply opened = device.TalkDecrypt(cipher);
    report(opened.code == 0 && opened.value() == plain ? "decrypt ok" : Said("decrypt", opened));
    report(Said("send", cipherkit::send_inner_frame(cipherkit::InnerEvent::kChannelLost)));
    report(Said("state", device.State()));
  });
  EXPECT_EQ(lines,
            (std::vector<std::string>{"hash before the start -513", "send 0", "taken 32772", "start 0",
                                      "state 3", "hash ok", "decrypt ok", "send 0", "state 2", "exit 0"}));
  // The parent's device is as it was.
  EXPECT_EQ(device.State(), 3);
  EXPECT_EQ(device.TalkDecrypt(cipher).value(), plain);
}

// A fork waits for the command that the control thread serves, and holds back the next, so that children
// forked amid a stream of calls find the device whole.
TEST(ForkedChild, ForksAmidCallsGiveChildrenThatStartTheLibrary) {
  if (!kChildMayStartThreads) GTEST_SKIP() << "the thread sanitizer ends a forked child that starts a thread";
  if (!kChildMayAllocateAfterBusyThreads) {
    GTEST_SKIP()
        << "the address sanitizer's allocator keeps in a child the locks that other threads held at the fork";
  }
  keycentre::KeyCentre centre;
  Device device(centre, "1001", Device::kThisProcess);
  device.Connect();
  const std::string folder = device.folder.path().value();
  std::atomic<bool> stop{false};
  std::vector<std::thread> callers;
  for (int i = 0; i < 2; ++i) {
    callers.emplace_back([&] {
      while (!stop) device.Call("lib_so_cal_hash", {Pattern(3), 32, Arg('b', "32")});
    });
  }
  for (int round = 0; round < 10; ++round) {
    const std::vector<std::string> lines = InChild([&](const Report& report) {
      report(Said("start", Start(folder)));
      report(Said("state", device.State()));
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"start 0", "state 3", "exit 0"})) << "round " << round;
  }
  stop = true;
  for (std::thread& caller : callers) caller.join();
}

// A command that outlasts the fork's wait, here held in a write to storage, leaves the child keys and records
// that may be half changed: the library refuses to start there, and nothing in it waits, not even a frame
// that the forking thread had queued itself and then waits for.
TEST(ForkedChild, ThatForkedAmidACommandRefusesToStartAndLeavesNobodyWaiting) {
  keycentre::KeyCentre centre;
  Device device(centre, "1001", Device::kThisProcess);
  device.Connect();
  const Bytes answer = device.AnswerTo(device.SessionKeyRequest("chat"));
  const std::string folder = device.folder.path().value();

  HeldControlThread control;
  auto received = std::async(std::launch::async, [&] { return device.Receive(answer).code; });
  ASSERT_TRUE(control.Reached()) << "the answer was never stored";
  // No handler serves command 0, so the parent's control thread gives it back with the code of its state.
  request_frame own{};
  ASSERT_EQ(cipherkit::queue_put_msg_to_request_queue(cipherkit::Priority::kSynchronous, &own), 0);

  const std::vector<std::string> lines = InChild([&](const Report& report) {
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    cipherkit::plat_wait(&own, &mutex, 10);
    report(Said("own frame", own.result));
    report(Said("start", Start(folder)));
    report(Said("hash", device.Call("lib_so_cal_hash", {Pattern(3), 32, Arg('b', "32")})));
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"own frame -513", "start -513", "hash -513", "exit 0"}));

  control.Release();
  EXPECT_EQ(received.get(), 0);
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  cipherkit::plat_wait(&own, &mutex, 10);
  EXPECT_EQ(own.result, -513);
  EXPECT_EQ(device.State(), 3);
}

/// Whether the thread sleeps in the kernel, as one that waits on a lock or a condition does.
bool Sleeps(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  const std::string text(std::istreambuf_iterator<char>(stat), {});
  const size_t end = text.rfind(')');
  return end != std::string::npos && text.compare(end + 1, 3, " S ") == 0;
}

std::atomic<bool> g_main_forks{false};

// A fork from a storage callback, while the main thread's fork waits for that very command, goes ahead at
// once; the command then ends, and so does the main thread's wait, whose child finds the device whole.
TEST(ForkedChild, ThatForksWhileACallbackForksFindsTheDeviceWhole) {
  if (!kChildMayStartThreads) GTEST_SKIP() << "the thread sanitizer ends a forked child that starts a thread";
  keycentre::KeyCentre centre;
  Device device(centre, "1001", Device::kThisProcess);
  device.Connect();
  const Bytes answer = device.AnswerTo(device.SessionKeyRequest("chat"));
  const std::string folder = device.folder.path().value();
  // Registered after the library's, so it runs before the library's own wait.
  static const bool registered = pthread_atfork([] { g_main_forks = true; }, nullptr, nullptr) == 0;
  ASSERT_TRUE(registered);

  const pid_t main_thread = gettid();
  std::promise<int> callback_child;
  std::promise<void> in_callback;
  test_host::HoldNextWrite([&] {
    in_callback.set_value();
    const bool waiting = test_support::WaitUntil([&] { return g_main_forks && Sleeps(main_thread); });
    const pid_t pid = fork();
    if (pid == 0) _exit(0);
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    callback_child.set_value(waiting && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  });
  auto received = std::async(std::launch::async, [&] { return device.Receive(answer).code; });
  in_callback.get_future().wait();

  const std::vector<std::string> lines = InChild([&](const Report& report) {
    report(Said("start", Start(folder)));
    report(Said("state", device.State()));
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"start 0", "state 3", "exit 0"}));
  EXPECT_EQ(callback_child.get_future().get(), 0);
  EXPECT_EQ(received.get(), 0);
}

// A program that logs but never starts the library, as a key centre does, keeps its log callback in a child:
// the child's lines reach it there, although the log thread stayed in the parent.
TEST(ForkedChild, ThatNeverStartsTheLibraryStillHandsItsLinesToTheLogCallback) {
  if (!kChildMayStartThreads) GTEST_SKIP() << "the thread sanitizer ends a forked child that starts a thread";
  static std::atomic<int> marked{0};
  int err = 0;
  lib_so_log_output_regist(
      [](int, const char* text, int) {
        if (std::strstr(text, "4242")) ++marked;
      },
      &err);
  lib_so_encrypt_protocal_version_sellect(4242, &err);
  ASSERT_TRUE(test_support::WaitUntil([] { return marked > 0; }));

  const std::vector<std::string> lines = InChild([](const Report& report) {
    marked = 0;
    int err = 0;
    lib_so_encrypt_protocal_version_sellect(4242, &err);
    if (test_support::WaitUntil([] { return marked > 0; })) report("line handed on");
  });
  EXPECT_EQ(lines, (std::vector<std::string>{"line handed on", "exit 0"}));
}

}  // namespace
}  // namespace library_test
