#pragma once

#include <utility>

namespace wirehub {

/// Base of every object that crosses the library boundary. It has no data: the count lives in the
/// implementing class, and must be safe to change from any thread.
class IRefCount {
 public:
  // Applications are compiled against this order; the destructor comes third.
  virtual void AddRef() const = 0;
  virtual void Release() const = 0;
  virtual ~IRefCount() = default;
};

}  // namespace wirehub

/// Holds at most one reference of an object with AddRef() and Release().
template <class T>
class wirehub_refptr {
 public:
  wirehub_refptr() = default;
  /// Takes a reference of its own; it does not adopt the caller's.
  wirehub_refptr(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  wirehub_refptr(const wirehub_refptr& other) : wirehub_refptr(other.object_) {}
  wirehub_refptr(wirehub_refptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~wirehub_refptr() {
    if (object_) object_->Release();
  }

  wirehub_refptr& operator=(wirehub_refptr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};
