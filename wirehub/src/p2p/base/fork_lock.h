#pragma once

#include <new>

namespace ipc_p2p::base {

/// For a process-wide lock that a child of fork() may take: the forking thread holds it while the
/// process forks, so that the child inherits whole what it guards. The parent then releases it; the
/// child, where the thread id of its holder no longer holds, makes it anew.
template <class Mutex>
void LockForFork(Mutex& mutex) {
  mutex.lock();
}

template <class Mutex>
void UnlockAfterFork(Mutex& mutex, bool in_child) {
  if (in_child) {
    new (&mutex) Mutex;
  } else {
    mutex.unlock();
  }
}

}  // namespace ipc_p2p::base
