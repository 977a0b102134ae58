#include "meeting_application/ui_session.h"

#include <glog/logging.h>

#include <cstdint>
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
std::uint64_t g_sessions_opened = 0;

Session Current() {
  const std::lock_guard lock(g_mutex);
  return g_session;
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
  PerformClosureOnThread(session.gui_thread, [number = session.number, work = std::move(work)] {
    if (Current().number == number) work();
  });
}

}  // namespace client_mirel::ui_session
