#pragma once

#include <sodium.h>

#include <string>
#include <string_view>

namespace ipc_p2p::crypto {

inline bool EnsureSodium() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

inline const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

inline unsigned char* MutableBytes(std::string& text) {
  return reinterpret_cast<unsigned char*>(text.data());
}

}  // namespace ipc_p2p::crypto
