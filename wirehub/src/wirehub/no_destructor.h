#pragma once

namespace wirehub {

/// A process-wide instance that survives exit(), during which the loop threads still run.
template <class T>
class NoDestructor {
 public:
  static T* GetInstance() {
    static T* const instance = new T;
    return instance;
  }
};

}  // namespace wirehub
