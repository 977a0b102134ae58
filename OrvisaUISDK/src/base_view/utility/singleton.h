#pragma once

namespace utility {

/// Base of a process-wide object that exists from the moment the library is loaded, that is before
/// there is an application object or a resource bundle.
template <typename T>
class Singleton {
 public:
  static T& Instance() {
    static T instance;
    // Naming the member is what makes the compiler instantiate it.
    static_cast<void>(&create_object_);
    return instance;
  }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  struct ObjectCreator {
    ObjectCreator() { Instance(); }
  };
  static inline ObjectCreator create_object_;
};

}  // namespace utility
