#pragma once

#include <atomic>
#include <cstdint>

#include "wirehub/ref_count.h"

namespace wirehub {

/// One count for all the interfaces of an object. It starts at 0.
template <class... Interfaces>
class RefCounted : public Interfaces... {
 public:
  void AddRef() const override { count_.fetch_add(1, std::memory_order_relaxed); }
  void Release() const override {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

 private:
  mutable std::atomic<uint32_t> count_{0};
};

}  // namespace wirehub
