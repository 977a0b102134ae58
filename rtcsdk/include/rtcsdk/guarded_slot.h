#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace OVRTCMediaSdk {

/// Holds a pointer or function that several threads call while another may take it away.
///
/// No lock is held during a call. Replacing the value waits for the calls that other threads still make on
/// the old one, never for the calling thread's own, so a callee may replace the value or destroy the slot.
template <typename T>
class GuardedSlot {
 public:
  explicit GuardedSlot(T value = T{}) { state_->value = std::move(value); }
  GuardedSlot(const GuardedSlot&) = delete;
  GuardedSlot& operator=(const GuardedSlot&) = delete;

  ~GuardedSlot() {
    Exchange(T{});
    const std::lock_guard lock(state_->mutex);
    state_->destroyed = true;
  }

  /// Returns the previous value, which no other thread uses any more.
  T Exchange(T next) {
    const std::shared_ptr<State> state = state_;
    std::unique_lock lock(state->mutex);
    T previous = std::exchange(state->value, std::move(next));
    const std::uint64_t generation = ++state->generation;
    state->call_ended.wait(lock, [&] {
      return std::none_of(state->calls.begin(), state->calls.end(), [&](const Call& call) {
        return call.generation < generation && call.thread != std::this_thread::get_id();
      });
    });
    return previous;
  }

  /// The value at this moment, with no promise about its life.
  T Peek() const {
    const std::lock_guard lock(state_->mutex);
    return state_->value;
  }

  /// Calls `use` with the value unless the slot is empty. False means that the slot, and so its owner, was
  /// destroyed during the call: return without touching a member.
  template <typename Function>
  bool Use(Function&& use) const {
    const std::shared_ptr<State> state = state_;
    std::unique_lock lock(state->mutex);
    if (!state->value) return true;
    {
      const T value = state->value;
      const RunningCall running(*state, lock);
      use(value);
    }
    return !state->destroyed;
  }

  /// The result of `ask` on the value, or `fallback` when the slot is empty.
  template <typename Result, typename Function>
  Result Ask(Result fallback, Function&& ask) const {
    Use([&](const T& value) { fallback = ask(value); });
    return fallback;
  }

 private:
  struct Call {
    std::thread::id thread;
    std::uint64_t generation;
  };

  struct State {
    std::mutex mutex;  // Guards everything below.
    std::condition_variable call_ended;
    T value{};
    std::uint64_t generation = 0;
    std::list<Call> calls;
    bool destroyed = false;
  };

  // Lists the call and releases the lock for its duration.
  class RunningCall {
   public:
    RunningCall(State& state, std::unique_lock<std::mutex>& lock)
        : state_(state),
          lock_(lock),
          entry_(state.calls.insert(state.calls.end(), {std::this_thread::get_id(), state.generation})) {
      lock_.unlock();
    }
    ~RunningCall() {
      lock_.lock();
      state_.calls.erase(entry_);
      state_.call_ended.notify_all();
    }

   private:
    State& state_;
    std::unique_lock<std::mutex>& lock_;
    const typename std::list<Call>::iterator entry_;
  };

  const std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace OVRTCMediaSdk
