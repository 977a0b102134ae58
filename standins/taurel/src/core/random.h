#pragma once

#include <cstdint>
#include <string>

#include "base/random.h"
#include "base/strings.h"

namespace taurel {

inline std::uint32_t RandomNumber() {
  std::uint32_t number;
  base::RandBytes(&number, sizeof number);
  return number;
}

/// Always ten digits: callers search descriptions for an SSRC as a substring.
inline std::uint32_t RandomSsrc() { return 1'000'000'000 + RandomNumber() % 3'000'000'000; }

/// Lower-case hexadecimal, so that it can never spell an SDP keyword such as "SIM".
inline std::string RandomToken(std::size_t byte_count) {
  std::string bytes(byte_count, '\0');
  base::RandBytes(bytes.data(), bytes.size());
  return base::HexEncode(bytes);
}

}  // namespace taurel
