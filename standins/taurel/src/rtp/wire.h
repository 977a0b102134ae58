#pragma once

#include <cstdint>

#include "base/wire_bytes.h"
#include "core/bytes.h"

namespace taurel {

// The first byte of every RTP and RTCP packet.
inline constexpr std::uint8_t kVersionMask = 0xC0;
inline constexpr std::uint8_t kVersion2 = 0x80;
inline constexpr std::uint8_t kPaddingBit = 0x20;

using WireReader = base::ByteReader;

template <typename Unsigned>
void Write(Bytes& out, Unsigned value) {
  base::AppendBigEndian(out, value);
}

}  // namespace taurel
