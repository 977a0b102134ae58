/*
 * Runs posted tasks and timers on detached threads, each iterating its own GLib context. Post
 * queues a task and wakes the loop through one GSource, whose dispatch drains the queue in order.
 * WorkerScope and Timer build on the worker loop, the first by dropping tasks whose owner is gone,
 * the second by attaching a timeout source.
 */
#include "core/event_loop.h"

#include <pthread.h>

#include <thread>

namespace taurel {

EventLoop& EventLoop::Worker() {
  static auto* const loop = new EventLoop("taurel-worker");
  return *loop;
}

EventLoop& EventLoop::Callbacks() {
  static auto* const loop = new EventLoop("taurel-callback");
  return *loop;
}

EventLoop::EventLoop(const char* thread_name) : context_(g_main_context_new()) {
  static GSourceFuncs functions = [] {
    GSourceFuncs result{};
    result.dispatch = [](GSource* source, GSourceFunc, gpointer self) -> gboolean {
      // Disarmed before the tasks run: a Post during the run arms the source again, and disarming
      // afterwards would lose that wake-up.
      g_source_set_ready_time(source, -1);
      static_cast<EventLoop*>(self)->RunPostedTasks();
      return G_SOURCE_CONTINUE;
    };
    return result;
  }();
  wake_ = g_source_new(&functions, sizeof(GSource));
  g_source_set_callback(wake_, nullptr, this, nullptr);
  g_source_attach(wake_, context_);
  std::thread([this, thread_name] {
    pthread_setname_np(pthread_self(), thread_name);
    // Lets GLib-based asynchronous work started on this thread deliver its results to this context
    // instead of the default one.
    g_main_context_push_thread_default(context_);
    for (;;) g_main_context_iteration(context_, TRUE);
  }).detach();
}

void EventLoop::Post(Task task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  g_source_set_ready_time(wake_, 0);
}

void EventLoop::RunPostedTasks() {
  std::deque<Task> tasks;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole queue lets tasks run without the lock, so they may call Post; what they add
    // waits for the next dispatch.
    tasks.swap(tasks_);
  }
  for (; !tasks.empty(); tasks.pop_front()) tasks.front()();
}

WorkerScope::Poster WorkerScope::poster() const {
  return [alive = std::weak_ptr(alive_)](Task task) {
    EventLoop::Worker().Post([alive, task = std::move(task)] {
      // Reliable because the scope dies on the worker, the thread that runs this check, so it
      // cannot expire between the test and the call.
      if (!alive.expired()) task();
    });
  };
}

void Timer::Start(Milliseconds period, Task task) {
  Stop();
  source_ = g_timeout_source_new(static_cast<guint>(period.count()));
  g_source_set_callback(
      source_,
      [](gpointer data) -> gboolean {
        (*static_cast<Task*>(data))();
        return G_SOURCE_CONTINUE;
      },
      new Task(std::move(task)), [](gpointer data) { delete static_cast<Task*>(data); });
  g_source_attach(source_, EventLoop::Worker().context());
}

void Timer::Stop() {
  if (!source_) return;
  g_source_destroy(source_);
  g_source_unref(source_);
  source_ = nullptr;
}

}  // namespace taurel
