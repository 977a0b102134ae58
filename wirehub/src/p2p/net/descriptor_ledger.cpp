/*
 * Keeps one process-wide set of descriptor numbers and closes them in a forked child. A Hold keeps
 * the mutex locked for its whole life, and the fork handlers use the same mutex, so that the child
 * walks a set that no thread was changing.
 */
#include "p2p/net/descriptor_ledger.h"

#include <pthread.h>
#include <unistd.h>

#include <mutex>
#include <unordered_set>

#include "p2p/base/fork_lock.h"

namespace ipc_p2p::net {
namespace {

struct Ledger {
  std::mutex mutex;
  std::unordered_set<int> descriptors;  // guarded by mutex
};

Ledger& TheLedger();

void CloseInChild() {
  Ledger& ledger = TheLedger();
  for (const int descriptor : ledger.descriptors) close(descriptor);
  ledger.descriptors.clear();
  base::UnlockAfterFork(ledger.mutex, true);
}

Ledger& TheLedger() {
  // Made once, together with its fork handlers, and never destroyed, so a fork late in the
  // process's exit still finds it.
  static Ledger* const ledger = [] {
    auto* const made = new Ledger;
    pthread_atfork([] { base::LockForFork(TheLedger().mutex); },
                   [] { base::UnlockAfterFork(TheLedger().mutex, false); }, CloseInChild);
    return made;
  }();
  return *ledger;
}

}  // namespace

DescriptorLedger::Hold::Hold() { TheLedger().mutex.lock(); }

DescriptorLedger::Hold::~Hold() { TheLedger().mutex.unlock(); }

void DescriptorLedger::Hold::Enter(int descriptor) const {
  if (descriptor >= 0) TheLedger().descriptors.insert(descriptor);
}

void DescriptorLedger::Hold::Leave(int descriptor) const { TheLedger().descriptors.erase(descriptor); }

void DescriptorLedger::Close(int descriptor) {
  const Hold hold;
  hold.Leave(descriptor);
  close(descriptor);
}

}  // namespace ipc_p2p::net
