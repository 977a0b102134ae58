#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace client_mirel {

/// Lets the calling thread receive closures in its Qt event loop, and returns its id.
std::thread::id TryToCreateQObjectOnThisThread();

/// Runs the closure at once when called on `target`, and otherwise queues it there, in posting
/// order. Never waits. Dropped when the thread cannot receive closures.
void PerformClosureOnThread(std::thread::id target, const std::function<void()>& closure);

/// Forgets every thread and discards the closures still queued.
void CleanupAllQObjects();

/// Exists as long as its owner does.
struct WeakFlag {};

/// Base of an object to which other threads post. It must die on the thread that made it.
class SupportWeakCallback {
 public:
  SupportWeakCallback() : host_thread_(TryToCreateQObjectOnThisThread()) {}
  SupportWeakCallback(const SupportWeakCallback&) = delete;
  SupportWeakCallback& operator=(const SupportWeakCallback&) = delete;
  virtual ~SupportWeakCallback() = default;

  /// Any thread may call these two.
  std::weak_ptr<WeakFlag> GetWeakFlag() const { return flag_; }
  std::thread::id GetHostThread() const { return host_thread_; }

 private:
  const std::shared_ptr<WeakFlag> flag_ = std::make_shared<WeakFlag>();
  const std::thread::id host_thread_;
};

/// A handle to copy into callbacks of other threads; it may outlive its object.
template <typename T, typename Base = SupportWeakCallback>
class GuardPtr {
 public:
  GuardPtr() = default;
  GuardPtr(T* object, std::weak_ptr<WeakFlag> flag, std::thread::id host_thread)
      : object_(object), flag_(std::move(flag)), host_thread_(host_thread) {}
  explicit GuardPtr(T* object)
      : GuardPtr(object, object->Base::GetWeakFlag(), object->Base::GetHostThread()) {}

  /// Runs the closure on the object's thread, if the object still exists when its turn comes.
  void TryToPerformClosureOnHostThread(const std::function<void()>& closure) const {
    if (host_thread_ == std::thread::id()) return;
    PerformClosureOnThread(host_thread_, [closure, object = object_, flag = flag_] {
      if (object && !flag.expired()) closure();
    });
  }

 private:
  T* object_ = nullptr;
  std::weak_ptr<WeakFlag> flag_;
  std::thread::id host_thread_;
};

}  // namespace client_mirel
