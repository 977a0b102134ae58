#pragma once

#include <initializer_list>

#include "primitives/bytes.h"
#include "sm3/sm3.h"

namespace cipherkit {

constexpr uint32_t kDigestSize = 32;

struct Piece {
  const uint8_t* data;
  uint32_t size;
};

/// The first `out_len` bytes of SM3 over the pieces, one behind the other.
inline void DigestOf(std::initializer_list<Piece> pieces, uint8_t* out, uint32_t out_len = kDigestSize) {
  Wiped<sm3_context> context;
  SM3_Init(&context);
  uint32_t total = 0;
  for (const Piece& piece : pieces) {
    SM3_Update(&context, piece.data, piece.size);
    total += piece.size;
  }
  SM3_Final(out, out_len, &context, total);
}

}  // namespace cipherkit
