#pragma once

#include <uv.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "p2p/net/descriptor_ledger.h"

namespace ipc_p2p::net {

class LoopHandle;
class Timer;

/// A libuv loop on a thread of its own. The public functions may be called from any thread, also
/// after the thread has ended.
class EventLoop : public std::enable_shared_from_this<EventLoop> {
 public:
  using Task = std::function<void()>;
  using TimerFunction = std::function<void(Timer*)>;

  explicit EventLoop(std::string name);

  /// The running task finishes; queued tasks and timer functions are destroyed unrun.
  void Stop();
  bool IsRunning() const { return running_ && !IsInherited(); }
  /// True in a child forked after the loop started: its thread stayed in the parent, so here the loop
  /// takes no task and its state, whatever that thread left it in, is never touched.
  bool IsInherited() const;
  bool IsLoopThread() const;
  /// True on a loop's thread while the task that runs has others queued behind it.
  static bool MoreTasksFollow();

  /// Runs `task` at once on the loop's thread unless `force_queue`; otherwise queues it. False
  /// when the task was dropped.
  bool RunInLoop(Task task, bool force_queue = false);

  /// Empty when the loop has stopped. Dropping the result does not cancel the timer.
  std::shared_ptr<Timer> StartTimeout(uint64_t delay_ms, TimerFunction function);
  std::shared_ptr<Timer> StartRepeats(uint64_t delay_ms, uint64_t repeat_ms, TimerFunction function);

  /// Milliseconds, as of the current turn; 0 once stopped. Loop thread only.
  uint64_t Now() const;

  /// While answers are awaited, a loop out of work looks for the next task for a short while before
  /// it sleeps: a task posted to a sleeping loop waits for its thread to be woken, which on a virtual
  /// machine takes longer than a short answer's whole way between processes. Loop thread only.
  void SetAwaitingAnswers(bool awaiting) { awaiting_answers_ = awaiting; }
  /// Each time bytes arrive on `descriptor`, which another loop reads, this one wakes as well and looks
  /// for the task that the reader will post: its wake-up then overlaps the reading instead of following
  /// it. Bytes that no task followed during a look wake it again only after the next task. Any thread,
  /// while the descriptor is open; closing it ends the watch.
  void WatchArrivals(int descriptor);
  /// The loop looks for the next task once before it sleeps again. Loop thread only.
  void LookBeforeSleeping() { look_pending_ = true; }

 private:
  friend class EventLoopManager;
  friend class LoopHandle;
  friend class Timer;
  using Schedule = std::multimap<uint64_t, std::shared_ptr<Timer>>;

  bool Init();
  void EnterLibuvDescriptors(const DescriptorLedger::Hold& hold) const;
  void CloseLoop(const DescriptorLedger::Hold& hold);
  void Run();
  void RunQueuedTasks();
  /// True when a task came while the loop looked.
  bool LookForTasks();
  void Wake();
  void OnArrival();
  void CloseHandles();
  void Finish();
  /// Loop thread only, as are the three below. A timer is in the schedule at most once.
  void Enter(const std::shared_ptr<Timer>& timer, uint64_t due_ms);
  void Leave(Timer& timer);
  void FireDueTimers();
  void ArmNextDue();

  const std::string name_;
  const unsigned process_generation_;
  std::atomic<bool> running_{false};

  uv_loop_t uv_loop_{};
  uv_prepare_t before_poll_{};
  std::unordered_map<LoopHandle*, std::shared_ptr<LoopHandle>> handles_;
  std::vector<Task> batch_;
  bool awaiting_answers_ = false;
  std::atomic<bool> looking_{false};  // set by LookForTasks(), read by posters under queue_mutex_
  bool look_pending_ = false;         // asked for by LookBeforeSleeping()
  bool arrival_pending_ = false;      // bytes arrived on a watched descriptor since the last look
  bool arrival_look_failed_ = false;  // and a look for them found nothing since the last task
  // All timers share one libuv timer, set for the earliest of them: a call's time-out is armed
  // and stopped on every call, and a libuv handle of its own would be opened and closed each time.
  Schedule timers_;
  uv_timer_t next_due_{};
  uint64_t next_due_ms_ = 0;  // when next_due_ fires, if it is armed
  bool next_due_armed_ = false;
  bool firing_ = false;  // while FireDueTimers() runs the due timers

  std::mutex queue_mutex_;  // guards queue_, and the change of running_ against it
  std::vector<Task> queue_;

  // An eventfd rather than uv_async_t, whose woken thread spins until its waker runs again: on a
  // busy machine that doubles the time of a call.
  std::shared_mutex wake_mutex_;  // guards wake_descriptor_ against being closed
  int wake_descriptor_ = -1;
  uv_poll_t wake_{};
  // An epoll set of its own, edge-triggered, so that bytes that the reader has not taken yet wake this
  // loop once rather than at every turn.
  int arrivals_descriptor_ = -1;  // guarded by wake_mutex_ too
  uv_poll_t arrivals_{};
};

/// Starts loops and keeps each until its thread ends. Never destroyed. In a child after fork() it
/// starts afresh: the parent's loops are kept, unrun, for as long as the child lives.
class EventLoopManager {
 public:
  static EventLoopManager* GetInstance();

  /// Never empty; the loop is not running when the system had no thread or descriptor for it.
  std::shared_ptr<EventLoop> Start(const std::string& name);
  void Stop(const std::shared_ptr<EventLoop>& loop);

 private:
  using Loops = std::set<std::shared_ptr<EventLoop>>;

  void ForgetAfterFork();

  std::mutex mutex_;  // guards *loops_
  Loops* loops_ = new Loops;
};

}  // namespace ipc_p2p::net
