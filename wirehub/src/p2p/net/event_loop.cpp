#include "p2p/net/event_loop.h"

#include <pthread.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "p2p/net/descriptor_ledger.h"
#include "p2p/net/timer.h"

namespace ipc_p2p::net {
namespace {

// Tasks that queue further tasks finish before new socket events are read, yet cannot starve them.
constexpr int kBatchesPerTurn = 4;
constexpr size_t kMaxThreadNameLength = 15;
// Long enough for the answer of a short call to another process, short enough that an answer that
// takes longer costs little processor time.
constexpr std::chrono::microseconds kLookForAnswers{100};

// A pointer rather than a stored thread id: ids are reused once a thread has ended.
thread_local const EventLoop* t_current_loop = nullptr;
thread_local size_t t_tasks_behind = 0;

// Counts the forks that this process descends from, as far as the loops are concerned: cheaper to
// compare at every task than the process id.
std::atomic<unsigned> g_process_generation{0};

// Writing to a dead peer must not kill the application, whose signal handlers are not ours to set.
void BlockSigpipe() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// The descriptors that libuv keeps in a loop's fields, -1 where there is none: its epoll set, the pipe of
// its signals and its own wake-up. Not the one that it holds in reserve for a process out of descriptors,
// which it closes and opens again by itself, so that its number may be another's by the time of a fork.
std::array<int, 5> LibuvDescriptors(const uv_loop_t& loop) {
  return {loop.backend_fd, loop.signal_pipefd[0], loop.signal_pipefd[1], loop.async_io_watcher.fd,
          loop.async_wfd};
}

}  // namespace

EventLoop::EventLoop(std::string name)
    : name_(std::move(name)), process_generation_(g_process_generation.load(std::memory_order_relaxed)) {}

bool EventLoop::IsInherited() const {
  return process_generation_ != g_process_generation.load(std::memory_order_relaxed);
}

bool EventLoop::Init() {
  // Not under the ledger's hold: libuv may register its own fork handlers here, which would wait for
  // a fork that waits for the hold. A fork meanwhile leaves the child only descriptors of no use.
  if (uv_loop_init(&uv_loop_) != 0) return false;
  const DescriptorLedger::Hold hold;
  EnterLibuvDescriptors(hold);
  wake_descriptor_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  hold.Enter(wake_descriptor_);
  if (wake_descriptor_ < 0 || uv_poll_init(&uv_loop_, &wake_, wake_descriptor_) != 0) {
    if (wake_descriptor_ >= 0) {
      hold.Leave(wake_descriptor_);
      close(wake_descriptor_);
    }
    CloseLoop(hold);
    return false;
  }
  // Without it the loop only misses the early looks.
  arrivals_descriptor_ = epoll_create1(EPOLL_CLOEXEC);
  hold.Enter(arrivals_descriptor_);
  if (arrivals_descriptor_ >= 0 && uv_poll_init(&uv_loop_, &arrivals_, arrivals_descriptor_) != 0) {
    hold.Leave(arrivals_descriptor_);
    close(std::exchange(arrivals_descriptor_, -1));
  }
  // Waking is all it is for: the tasks run just before the loop would sleep again.
  wake_.data = this;
  uv_poll_start(&wake_, UV_READABLE, [](uv_poll_t* handle, int, int) {
    eventfd_t count = 0;
    eventfd_read(static_cast<EventLoop*>(handle->data)->wake_descriptor_, &count);
  });
  if (arrivals_descriptor_ >= 0) {
    arrivals_.data = this;
    uv_poll_start(&arrivals_, UV_READABLE,
                  [](uv_poll_t* handle, int, int) { static_cast<EventLoop*>(handle->data)->OnArrival(); });
  }
  uv_timer_init(&uv_loop_, &next_due_);
  next_due_.data = this;
  uv_prepare_init(&uv_loop_, &before_poll_);
  before_poll_.data = this;
  uv_prepare_start(&before_poll_, [](uv_prepare_t* handle) {
    auto* const loop = static_cast<EventLoop*>(handle->data);
    loop->ArmNextDue();
    loop->RunQueuedTasks();
  });
  running_ = true;
  return true;
}

void EventLoop::Run() {
  t_current_loop = this;
  pthread_setname_np(pthread_self(), name_.substr(0, kMaxThreadNameLength).c_str());
  BlockSigpipe();
  Finish();
  t_current_loop = nullptr;
}

void EventLoop::EnterLibuvDescriptors(const DescriptorLedger::Hold& hold) const {
  for (const int descriptor : LibuvDescriptors(uv_loop_)) hold.Enter(descriptor);
}

void EventLoop::CloseLoop(const DescriptorLedger::Hold& hold) {
  const auto descriptors = LibuvDescriptors(uv_loop_);
  // Until every handle is closed, the loop keeps its descriptors open.
  if (uv_loop_close(&uv_loop_) != 0) return;
  for (const int descriptor : descriptors) hold.Leave(descriptor);
}

void EventLoop::Finish() {
  uv_run(&uv_loop_, UV_RUN_DEFAULT);
  CloseLoop(DescriptorLedger::Hold());
  std::vector<Task> unrun;
  const std::lock_guard lock(queue_mutex_);
  unrun.swap(queue_);
}

void EventLoop::Stop() {
  RunInLoop([self = shared_from_this()] { self->CloseHandles(); });
}

void EventLoop::CloseHandles() {
  {
    const std::lock_guard lock(queue_mutex_);
    running_ = false;
  }
  {
    const std::lock_guard lock(wake_mutex_);
    uv_close(reinterpret_cast<uv_handle_t*>(&wake_), nullptr);
    DescriptorLedger::Close(wake_descriptor_);
    if (arrivals_descriptor_ >= 0) {
      uv_close(reinterpret_cast<uv_handle_t*>(&arrivals_), nullptr);
      DescriptorLedger::Close(std::exchange(arrivals_descriptor_, -1));
    }
  }
  uv_close(reinterpret_cast<uv_handle_t*>(&before_poll_), nullptr);
  uv_close(reinterpret_cast<uv_handle_t*>(&next_due_), nullptr);
  const auto handles = handles_;
  for (const auto& entry : handles) entry.second->Abandon();
  const auto timers = timers_;
  for (const auto& entry : timers) entry.second->Abandon();
}

bool EventLoop::IsLoopThread() const { return t_current_loop == this; }

bool EventLoop::MoreTasksFollow() { return t_tasks_behind > 0; }

bool EventLoop::RunInLoop(Task task, bool force_queue) {
  if (!task || !running_ || IsInherited()) return false;
  const bool on_loop = IsLoopThread();
  if (on_loop && !force_queue) {
    task();
    return true;
  }

  bool must_wake = false;
  {
    const std::lock_guard lock(queue_mutex_);
    if (!running_) return false;
    // A loop that is looking for tasks sees this one without being woken; it checks once more after
    // it stops looking, under this lock.
    must_wake = queue_.empty() && !on_loop && !looking_;
    queue_.push_back(std::move(task));
  }
  if (must_wake) Wake();
  return true;
}

bool EventLoop::LookForTasks() {
  const auto until = std::chrono::steady_clock::now() + kLookForAnswers;
  looking_ = true;
  do {
    // Yielding rather than pausing: a thread that the answer waits for may share this processor.
    sched_yield();
    const std::lock_guard lock(queue_mutex_);
    if (!queue_.empty()) {
      looking_ = false;
      return true;
    }
  } while (std::chrono::steady_clock::now() < until);
  looking_ = false;
  const std::lock_guard lock(queue_mutex_);
  return !queue_.empty();
}

void EventLoop::Wake() {
  const std::shared_lock lock(wake_mutex_);
  if (running_) eventfd_write(wake_descriptor_, 1);
}

void EventLoop::WatchArrivals(int descriptor) {
  if (IsInherited()) return;
  const std::shared_lock lock(wake_mutex_);
  if (!running_ || descriptor < 0 || arrivals_descriptor_ < 0) return;
  epoll_event watch{};
  watch.events = EPOLLIN | EPOLLET;
  epoll_ctl(arrivals_descriptor_, EPOLL_CTL_ADD, descriptor, &watch);
}

void EventLoop::OnArrival() {
  constexpr int kAtOnce = 8;
  epoll_event events[kAtOnce];
  while (epoll_wait(arrivals_descriptor_, events, kAtOnce, 0) == kAtOnce) {
  }
  if (!arrival_look_failed_) arrival_pending_ = true;
}

void EventLoop::RunQueuedTasks() {
  for (int round = 0; round < kBatchesPerTurn; ++round) {
    {
      std::unique_lock lock(queue_mutex_);
      if (queue_.empty()) {
        lock.unlock();
        const bool for_arrival = std::exchange(arrival_pending_, false);
        const bool look = std::exchange(look_pending_, false) || for_arrival || awaiting_answers_;
        if (!look || !running_) return;
        if (!LookForTasks()) {
          // Bytes with no task behind them, such as the rest of a long message, wake it again only
          // after its next task.
          if (for_arrival) arrival_look_failed_ = true;
          return;
        }
        lock.lock();
      }
      batch_.swap(queue_);
    }
    arrival_look_failed_ = false;
    for (size_t i = 0; i < batch_.size(); ++i) {
      t_tasks_behind = batch_.size() - i - 1;
      if (running_) batch_[i]();
      batch_[i] = nullptr;
    }
    t_tasks_behind = 0;
    batch_.clear();
  }
  Wake();
}

std::shared_ptr<Timer> EventLoop::StartTimeout(uint64_t delay_ms, TimerFunction function) {
  return StartRepeats(delay_ms, 0, std::move(function));
}

std::shared_ptr<Timer> EventLoop::StartRepeats(uint64_t delay_ms, uint64_t repeat_ms,
                                               TimerFunction function) {
  auto timer = std::make_shared<Timer>(*this);
  const bool accepted = RunInLoop([=, function = std::move(function)]() mutable {
    timer->Arm(delay_ms, repeat_ms, std::move(function));
  });
  return accepted ? timer : nullptr;
}

void EventLoop::Enter(const std::shared_ptr<Timer>& timer, uint64_t due_ms) {
  timer->slot_ = timers_.emplace(due_ms, timer);
  timer->scheduled_ = true;
  ArmNextDue();
}

void EventLoop::Leave(Timer& timer) {
  // An earlier wake-up than needed finds nothing due and sets the next one; re-arming here would
  // cost every stopped call time-out a change of the libuv timer.
  if (std::exchange(timer.scheduled_, false)) timers_.erase(timer.slot_);
}

void EventLoop::FireDueTimers() {
  next_due_armed_ = false;
  // Timers that these start, also those due at once, fire on a later turn: libuv runs a timer that
  // is started from a timer's callback in the same pass, so it is armed before the poll instead.
  firing_ = true;
  std::vector<std::shared_ptr<Timer>> due;
  const uint64_t now = uv_now(&uv_loop_);
  while (!timers_.empty() && timers_.begin()->first <= now) {
    due.push_back(timers_.begin()->second);
    due.back()->scheduled_ = false;
    timers_.erase(timers_.begin());
  }
  // One of them may stop the loop, after which the rest are only let go.
  for (const auto& timer : due) running_ ? timer->Fire() : timer->Abandon();
  firing_ = false;
}

void EventLoop::ArmNextDue() {
  if (firing_ || timers_.empty() || !running_) return;
  const uint64_t due_ms = timers_.begin()->first;
  if (next_due_armed_ && next_due_ms_ <= due_ms) return;
  const uint64_t now = uv_now(&uv_loop_);
  uv_timer_start(
      &next_due_, [](uv_timer_t* handle) { static_cast<EventLoop*>(handle->data)->FireDueTimers(); },
      due_ms > now ? due_ms - now : 0, 0);
  next_due_ms_ = due_ms;
  next_due_armed_ = true;
}

uint64_t EventLoop::Now() const { return running_ ? uv_now(&uv_loop_) : 0; }

EventLoopManager* EventLoopManager::GetInstance() {
  static auto* const instance = [] {
    auto* const manager = new EventLoopManager;
    pthread_atfork(nullptr, nullptr, [] { GetInstance()->ForgetAfterFork(); });
    return manager;
  }();
  return instance;
}

// Only the forking thread exists here. A loop thread may have held the lock, or been changing the set,
// when the process forked: the lock is made anew and the set left as it was.
void EventLoopManager::ForgetAfterFork() {
  g_process_generation.fetch_add(1, std::memory_order_relaxed);
  new (&mutex_) std::mutex;
  loops_ = new Loops;
}

std::shared_ptr<EventLoop> EventLoopManager::Start(const std::string& name) {
  const std::lock_guard lock(mutex_);
  auto loop = std::make_shared<EventLoop>(name);
  if (!loop->Init()) return loop;
  try {
    std::thread([this, loop] {
      loop->Run();
      const std::lock_guard unfile_lock(mutex_);
      loops_->erase(loop);
    }).detach();
    loops_->insert(loop);
  } catch (const std::system_error&) {
    loop->CloseHandles();
    loop->Finish();
  }
  return loop;
}

void EventLoopManager::Stop(const std::shared_ptr<EventLoop>& loop) {
  if (loop) loop->Stop();
}

}  // namespace ipc_p2p::net
