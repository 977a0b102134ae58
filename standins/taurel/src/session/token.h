#pragma once

#include <atomic>
#include <cstdint>

namespace taurel {

/// A handle that no other stream or track of the process has had.
inline void* NewToken() {
  static std::atomic<std::uintptr_t> last{0};
  return reinterpret_cast<void*>(++last);
}

/// The entry of a map, or null.
template <typename Map>
typename Map::mapped_type* Lookup(Map& map, const typename Map::key_type& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace taurel
