#pragma once

#include <mutex>

namespace taurel {

/// Brackets code that touches what GStreamer passes between threads. GLib orders its threads with bare
/// futexes, which the thread sanitizer cannot see; passing through an ordinary mutex states the same
/// order in a way that it can. Empty in every other build.
class ThreadFence {
 public:
  ThreadFence() { Pass(); }
  ~ThreadFence() { Pass(); }

  static void Pass() {
#ifdef __SANITIZE_THREAD__
    static auto* const mutex = new std::mutex;
    std::lock_guard lock(*mutex);
#endif
  }
};

}  // namespace taurel
