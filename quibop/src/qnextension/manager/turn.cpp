#include "qnextension/manager/turn.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace qnextension {
namespace {

struct Turns {
  // The thread at the end of the line: the subject's holder, or the one that it waits for, and so on.
  // Nobody's ID when a subject on the way is free.
  std::thread::id RunningThreadBehind(const void* subject) const {
    for (auto holder = holders.find(subject); holder != holders.end();) {
      const auto wait = awaited.find(holder->second);
      if (wait == awaited.end()) return holder->second;
      holder = holders.find(wait->second);
    }
    return {};
  }

  std::mutex mutex;
  std::condition_variable ended;
  std::map<const void*, std::thread::id> holders;
  std::map<std::thread::id, const void*> awaited;
};

Turns& AllTurns() {
  static auto* const turns = new Turns;
  return *turns;
}

}  // namespace

Turn::Turn(const void* subject) {
  Turns& turns = AllTurns();
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock lock(turns.mutex);
  if (turns.RunningThreadBehind(subject) == self) return;

  turns.awaited[self] = subject;
  turns.ended.wait(lock, [&] { return turns.holders.count(subject) == 0; });
  turns.awaited.erase(self);
  turns.holders[subject] = self;
  held_ = subject;
}

Turn::~Turn() {
  if (!held_) return;
  Turns& turns = AllTurns();
  const std::lock_guard lock(turns.mutex);
  turns.holders.erase(held_);
  turns.ended.notify_all();
}

}  // namespace qnextension
