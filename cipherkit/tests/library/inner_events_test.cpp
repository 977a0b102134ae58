// The library's inner events as a host that links the exported routines meets them. A device in the test's
// own process can be held on its control thread, so each test needs a process to itself.

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <tuple>

#include "../host/folder_host.h"
#include "device.h"
#include "held_control_thread.h"
#include "keystore/device_state.h"
#include "pipeline/request_queue.h"

namespace library_test {
namespace {

using testing::HasSubstr;

constexpr int kDestroyed = 0x8001, kActivated = 0x8002, kChannelUp = 0x8003, kChannelLost = 0x8004,
              kDeactivated = 0x8005;

/// Holds the request queue's wake mutex, which producers take before they signal.
class WakeMutexHeld {
 public:
  WakeMutexHeld() { pthread_mutex_lock(&g_mutex_request); }
  WakeMutexHeld(const WakeMutexHeld&) = delete;
  WakeMutexHeld& operator=(const WakeMutexHeld&) = delete;
  ~WakeMutexHeld() { pthread_mutex_unlock(&g_mutex_request); }
};

/// A host's thread asleep on the request queue's condition, as the control thread sleeps on it.
class SleepingHostThread {
 public:
  SleepingHostThread() : thread_([this] { Sleep(); }) {}
  SleepingHostThread(const SleepingHostThread&) = delete;
  SleepingHostThread& operator=(const SleepingHostThread&) = delete;
  ~SleepingHostThread() {
    {
      const WakeMutexHeld lock;
      stop_ = true;
    }
    pthread_cond_broadcast(&g_cond_request);
    thread_.join();
  }

 private:
  void Sleep() {
    const WakeMutexHeld lock;
    while (!stop_) pthread_cond_wait(&g_cond_request, &g_mutex_request);
  }

  bool stop_ = false;
  std::thread thread_;
};

/// How many of this process's threads sleep in the kernel on the condition, as /proc shows them: blocked in a
/// futex call on one of its words.
size_t ThreadsAsleepOn(const pthread_cond_t& condition) {
  const auto first = reinterpret_cast<uintptr_t>(&condition);
  size_t asleep = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream call(task.path() / "syscall");
    long number = -1;
    std::string word;
    // A running thread shows "running" instead of a call.
    if (!(call >> number >> word) || number != SYS_futex) continue;
    const uintptr_t address = std::stoull(word, nullptr, 16);
    if (address >= first && address < first + sizeof condition) ++asleep;
  }
  return asleep;
}

/// What a host's thread takes from the request queue, as it would to serve frames itself.
std::vector<uint32_t> DrainRequests() {
  std::vector<uint32_t> taken;
  for (request_frame* frame = nullptr; cipherkit::queue_get_msg_from_request_queue(&frame) == 0;) {
    taken.push_back(frame->cmd);
    if (frame->is_async == 1) cipherkit::release_frame(frame);
  }
  return taken;
}

/// The device takes `answer` while a host's thread drains the queue, and `event` is sent meanwhile when
/// given. Returns the answer's code.
int DrainWhileAnswerIsTaken(Device& device, const Bytes& answer, int event = 0) {
  HeldControlThread control;
  auto received = std::async(std::launch::async, [&] { return device.Receive(answer).code; });
  if (!control.Reached()) {
    ADD_FAILURE() << "the answer was never stored";
    std::_Exit(1);  // A caller left waiting cannot be joined; the process is this test's alone.
  }
  if (event) {
    EXPECT_EQ(device.Call("send_inner_frame", {event}).code, 0);
  }
  EXPECT_THAT(DrainRequests(), testing::IsEmpty());
  control.Release();
  return received.get();
}

TEST(InnerEvents, AHostThatDrainsTheQueueLeavesTheChannelLostEventToTheDevice) {
  keycentre::KeyCentre centre;
  Device device(centre, "1001", Device::kThisProcess);
  const Bytes answer = device.Connect().AnswerTo(device.SessionKeyRequest("chat"));
  EXPECT_EQ(DrainWhileAnswerIsTaken(device, answer, kChannelLost), 0);
  EXPECT_EQ(device.State(), 2);
}

TEST(InnerEvents, AHostThatDrainsTheQueueDuringTheCentresDestroyLeavesTheDeviceDestroyed) {
  keycentre::KeyCentre centre;
  Device device(centre, "1001", Device::kThisProcess);
  device.Connect().FetchSessionKey("chat");
  centre.SetStatus(3);
  const Bytes answer = device.AnswerTo(device.SessionKeyRequest("chat"));
  EXPECT_EQ(DrainWhileAnswerIsTaken(device, answer), -510);
  EXPECT_EQ(device.State(), 4);
  EXPECT_EQ(device.TalkEncrypt("chat", Pattern(16)).code, -510);
}

// A device that was never activated has a record of zeros, whose keys anyone could compute: the events
// that would put it to work are ignored, whether the device is in this process or in one of its own.
TEST(InnerEvents, ANeverActivatedDeviceIgnoresTheEventsThatWouldPutItToWork) {
  keycentre::KeyCentre centre;
  Device here(centre, "1001", Device::kThisProcess);
  Device apart(centre, "1002");
  for (Device* device : {&here, &apart}) {
    SCOPED_TRACE(device->uid);
    for (const int event : {kActivated, kChannelUp})
      EXPECT_EQ(device->Call("send_inner_frame", {event}).code, 0);
    EXPECT_EQ(device->State(), 1);
    EXPECT_EQ(device->TalkEncrypt("chat", Pattern(16)).code, -511);
    const std::string log = device->Log();
    EXPECT_THAT(log, HasSubstr("inner event 0x8002 ignored: there is no device record"));
    EXPECT_THAT(log, HasSubstr("inner event 0x8003 ignored: there is no device record"));
  }

  // Once it has a record, the same event moves it as it always did.
  here.Activate();
  EXPECT_EQ(here.Call("lib_so_logout").code, 0);
  EXPECT_EQ(here.State(), 1);
  EXPECT_EQ(here.Call("send_inner_frame", {kActivated}).code, 0);
  EXPECT_EQ(here.State(), 2);
}

// A put that wakes only one of the threads asleep on the request queue may wake a host's, and an inner event,
// which nobody else takes, then waits for the next request. Of two events in a row one is left so: when the
// control thread is woken for the first, the host's thread, passed over, is the first to be woken next.
TEST(InnerEvents, InnerEventsAreServedWhileAHostThreadSleepsOnTheRequestQueue) {
  keycentre::KeyCentre centre;
  Device device(centre, "1001", Device::kThisProcess);
  const SleepingHostThread host_thread;
  const std::pair<int, std::string> kEvents[] = {{kActivated, "inner event 0x8002 ignored"},
                                                 {kChannelUp, "inner event 0x8003 ignored"}};
  for (const auto& [event, served] : kEvents) {
    SCOPED_TRACE(served);
    // Neither may find the event without being woken for it.
    ASSERT_TRUE(test_support::WaitUntil([] { return ThreadsAsleepOn(g_cond_request) == 2; }));
    EXPECT_EQ(device.Call("send_inner_frame", {event}).code, 0);
    ASSERT_TRUE(
        test_support::WaitUntil([&] { return device.folder.Read("log").find(served) != std::string::npos; }));
  }
}

// Before lib_so_init the library has no control thread, so a program that serves the queue itself is the only
// one that can apply an inner event: it takes each from the exported get, in the order sent.
TEST(InnerEvents, WithoutTheLibrarysControlThreadAProgramServingTheQueueTakesEveryInnerEvent) {
  const int kEvents[] = {kDestroyed, kActivated, kChannelUp, kChannelLost, kDeactivated};
  for (const int event : kEvents) {
    EXPECT_EQ(cipherkit::send_inner_frame(static_cast<cipherkit::InnerEvent>(event)), 0);
  }
  request_frame* frame = nullptr;
  for (const int event : kEvents) {
    SCOPED_TRACE(event);
    ASSERT_EQ(cipherkit::queue_get_msg_from_request_queue(&frame), 0);
    EXPECT_EQ(std::tuple(frame->cmd, frame->is_async, frame->done.load(), frame->result),
              std::tuple(static_cast<uint32_t>(event), 1u, 0u, 0));
    cipherkit::release_frame(frame);
  }
  EXPECT_EQ(cipherkit::queue_get_msg_from_request_queue(&frame), 1);
}

// Inner events are queued at priority 1: a program's own frames there keep their places around them, first in
// first out, behind the urgent ones and ahead of those at the lower priorities.
TEST(InnerEvents, WithoutTheLibrarysControlThreadInnerEventsKeepTheirPlaceAmongPriorityOneFrames) {
  using cipherkit::Priority;
  request_frame first{}, second{}, urgent{}, later{};
  first.cmd = 1;
  second.cmd = 2;
  urgent.cmd = 3;
  later.cmd = 4;
  ASSERT_EQ(cipherkit::queue_put_msg_to_request_queue(Priority::kHigh, &first), 0);
  ASSERT_EQ(cipherkit::send_inner_frame(cipherkit::InnerEvent::kActivated), 0);
  ASSERT_EQ(cipherkit::queue_put_msg_to_request_queue(Priority::kSynchronous, &later), 0);
  ASSERT_EQ(cipherkit::queue_put_msg_to_request_queue(Priority::kHigh, &second), 0);
  ASSERT_EQ(cipherkit::send_inner_frame(cipherkit::InnerEvent::kChannelUp), 0);
  ASSERT_EQ(cipherkit::queue_put_msg_to_request_queue(Priority::kUrgent, &urgent), 0);
  EXPECT_EQ(DrainRequests(), (std::vector<uint32_t>{3, 1, kActivated, 2, kChannelUp, 4}));
}

// lib_so_init's return is the host's sign that the inner events are the library's: one sent at once reaches
// the device although a host's thread drains the queue while the new control thread is still starting. The
// window is a thread's start, so each round is a fresh process of its own, forked before any thread runs.
TEST(InnerEvents, AnEventSentAsSoonAsTheLibraryHasStartedReachesTheDeviceWhileAHostThreadDrains) {
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      bool served = false;
      {
        // The host's thread stops before the device is asked its state, or it would take that call too; the
        // passes that it makes after the send are ample time to take an event left within its reach.
        constexpr uint64_t kPassesAfterTheSend = 1000;
        std::atomic<bool> stop{false};
        std::atomic<uint64_t> passes{0};
        size_t taken = 0;
        std::thread drain([&] {
          for (; !stop; ++passes) taken += DrainRequests().size();
        });
        keycentre::KeyCentre centre;
        Device device(centre, "1001", Device::kThisProcess);
        const bool sent = cipherkit::send_inner_frame(cipherkit::InnerEvent::kDestroyed) == 0;
        for (const uint64_t then = passes; passes < then + kPassesAfterTheSend;) std::this_thread::yield();
        stop = true;
        drain.join();
        served = sent && taken == 0 && device.State() == 4;
      }
      std::_Exit(served ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the host's thread took the event";
  }
}

// An event that nobody took before the library started waits for its control thread.
TEST(InnerEvents, AnEventSentBeforeTheLibraryStartsIsServedByItsControlThread) {
  ASSERT_EQ(cipherkit::send_inner_frame(cipherkit::InnerEvent::kDestroyed), 0);
  keycentre::KeyCentre centre;
  Device device(centre, "1001", Device::kThisProcess);
  EXPECT_EQ(device.State(), 4);
  EXPECT_EQ(device.TalkEncrypt("chat", Pattern(16)).code, -510);
}

// The events that the stored records raise are the control thread's from its first moment: a host's thread
// that drains the queue while the channel record is read, after "activated" was queued, takes nothing.
TEST(InnerEvents, AHostThatDrainsTheQueueWhileTheLibraryStartsLeavesItTheEventsOfTheRecords) {
  keycentre::KeyCentre centre;
  Device stored(centre, "1001");
  stored.Connect();
  std::promise<std::vector<uint32_t>> drained;
  test_host::HoldNextFileRead(
      [&] { drained.set_value(std::async(std::launch::async, DrainRequests).get()); });
  test_host::StartLibrary(stored.folder.path().value());
  auto taken = drained.get_future();
  ASSERT_EQ(taken.wait_for(test_support::kPatience), std::future_status::ready);
  EXPECT_THAT(taken.get(), testing::IsEmpty());
  // The code with which a device that has its channel refuses a malformed organisation ciphertext.
  EXPECT_THAT(test_host::Execute("lib_so_org_data_sync_decrypt_request i00 i i o1"),
              testing::StartsWith("-574"));
}

}  // namespace
}  // namespace library_test
