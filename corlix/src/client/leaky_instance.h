#pragma once

namespace Biz {

/// Made on first use and never destroyed: other threads may still call in while the process exits.
template <typename T>
T* LeakyInstance() {
  static T* const instance = new T;
  return instance;
}

}  // namespace Biz
