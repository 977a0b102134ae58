/*
 * Gives each UI session a number and ties queued work to it, so that work posted in one session
 * cannot run in the next. Callers copy the session under the mutex and wrap their work in a
 * closure, which compares the numbers again on the GUI thread just before it runs. The mutex is
 * not held while work runs, so work may itself post or end the session.
 */
#include "meeting_application/ui_session.h"

#include <glog/logging.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "base_view/guard_closure_performer.h"

namespace client_mirel::ui_session {
namespace {

struct Session {
  std::uint64_t number = 0;  // 0 while there is none
  std::thread::id gui_thread;
};

std::mutex g_mutex;
Session g_session;
// Close does not reset it, so numbers are not reused: what is left over from session 1 finds 2
// after a reopening and is dropped.
std::uint64_t g_sessions_opened = 0;

Session Current() {
  const std::lock_guard lock(g_mutex);
  return g_session;
}

/// Drops `work` when its session has ended by the time that it runs.
std::function<void()> OfSession(std::uint64_t number, std::function<void()> work) {
  return [number, work = std::move(work)] {
    if (Current().number == number) work();
  };
}

}  // namespace

void Open() {
  const std::thread::id gui_thread = TryToCreateQObjectOnThisThread();
  const std::lock_guard lock(g_mutex);
  g_session = {++g_sessions_opened, gui_thread};
}

void Close() {
  const std::lock_guard lock(g_mutex);
  g_session = {};
}

bool IsOpen() { return Current().number != 0; }

void Post(const char* operation, std::function<void()> work) {
  const Session session = Current();
  if (session.number == 0) {
    LOG(WARNING) << operation << " ignored: the UI is not running";
    return;
  }
  PerformClosureOnThread(session.gui_thread, OfSession(session.number, std::move(work)));
}

void PostLater(const char* operation, std::function<void()> work) {
  const Session session = Current();
  // Outside a session `gui_thread` is the default id, which no running thread has, so that case
  // lands here too and Post logs it.
  if (session.gui_thread != std::this_thread::get_id()) {
    Post(operation, std::move(work));
    return;
  }
  QTimer::singleShot(0, QCoreApplication::instance(), OfSession(session.number, std::move(work)));
}

bool Run(const std::function<void()>& work) {
  const Session session = Current();
  if (session.number == 0) return false;
  // Waiting here would block the very loop that has to run the work.
  if (session.gui_thread == std::this_thread::get_id()) {
    work();
    return true;
  }
  // Only the closure holds the promise: one that never runs breaks it when its last copy goes, which
  // wakes the caller.
  auto ran = std::make_shared<std::promise<void>>();
  std::future<void> done = ran->get_future();
  PerformClosureOnThread(session.gui_thread, OfSession(session.number, [&work, ran = std::move(ran)] {
                           work();
                           ran->set_value();
                         }));
  try {
    done.get();
    return true;
  } catch (const std::future_error&) {
    return false;
  }
}

}  // namespace client_mirel::ui_session
