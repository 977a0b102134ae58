#include "p2p/idl/json_unescape.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "p2p/idl/text_kernel.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define BYTE_SHUFFLE __attribute__((target("avx2,popcnt")))
#define BYTE_COMPRESS __attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi2,popcnt")))

namespace srlz {
namespace {

/// Which bytes of a block begin an escape, which is a backslash that is not itself escaped.
/// `carry` is 1 when the block before ended in such a backslash.
template <class Mask>
Mask EscapeStarts(Mask backslashes, Mask carry) {
  if (!((backslashes << 1 | carry) & backslashes)) return backslashes;
  Mask starts = 0;
  for (Mask left = backslashes & ~carry; left != 0; left &= ~(Mask{3} << __builtin_ctzll(left))) {
    starts |= Mask{1} << __builtin_ctzll(left);
  }
  return starts;
}

/// What the kernels make of one block of the text.
template <class Mask>
struct BlockMarks {
  Mask starts;  // backslashes that begin an escape
  Mask stops;   // bytes that RapidJSON must read itself
  Mask escaped;
};

template <class Mask>
BlockMarks<Mask> MarkBlock(Mask quotes, Mask backslashes, Mask slashes, Mask controls, Mask carry) {
  const Mask starts = EscapeStarts(backslashes, carry);
  const Mask escaped = starts << 1 | carry;
  const Mask simple = quotes | backslashes | slashes;
  return {starts, (quotes & ~escaped) | controls | (escaped & ~simple), escaped};
}

/// Moves the bytes of a block up to its first stop, without the backslashes that begin escapes,
/// and leaves an escape that RapidJSON is to read at its backslash.
template <class Mask>
void FinishAtStop(const BlockMarks<Mask>& marks, char* from, char* to, char*& from_position,
                  char*& to_position) {
  const int stop = __builtin_ctzll(marks.stops);
  const int end = marks.escaped >> stop & 1 ? stop - 1 : stop;
  for (int at = 0; at < end; ++at) {
    if (!(marks.starts >> at & 1)) *to++ = from[at];
  }
  from_position = end < 0 ? from - 1 : from + end;
  to_position = to;
}

/// Gathers the bytes of an eight-byte half that a mask does not mark at its front.
struct Compression {
  alignas(16) uint8_t shuffle[16];
};

constexpr auto kCompressions = [] {
  std::array<Compression, 256> table{};
  for (int mask = 0; mask < 256; ++mask) {
    int out = 0;
    for (int in = 0; in < 8; ++in) {
      if (!(mask >> in & 1)) table[mask].shuffle[out++] = in;
    }
    while (out < 16) table[mask].shuffle[out++] = 0x80;
  }
  return table;
}();

BYTE_SHUFFLE uint32_t Mask(__m256i block, char byte) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, _mm256_set1_epi8(byte))));
}

/// Writes the low eight bytes of `half` that `mask` does not mark at `to`, and sixteen bytes in
/// all; returns the end of the kept ones.
BYTE_SHUFFLE char* StoreCompressed(__m128i half, uint32_t mask, char* to) {
  const auto* const shuffle = reinterpret_cast<const __m128i*>(kCompressions[mask].shuffle);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(half, _mm_load_si128(shuffle)));
  return to + 8 - __builtin_popcount(mask);
}

/// StoreCompressed() for the sixteen bytes of `lane`.
BYTE_SHUFFLE char* StoreCompressedLane(__m128i lane, uint32_t mask, char* to) {
  to = StoreCompressed(lane, mask & 0xFF, to);
  return StoreCompressed(_mm_srli_si128(lane, 8), mask >> 8 & 0xFF, to);
}

BYTE_SHUFFLE void MoveUnescapedBy32(char*& from_position, char*& to_position) {
  constexpr int kBlockBytes = 32;
  // Locals, which the stores of text cannot alias.
  char* from = from_position;
  char* to = to_position;
  // Kept rather than starting the next block at a trailing backslash, which lets loads run ahead.
  uint32_t carry = 0;
  const __m256i last_control = _mm256_set1_epi8(0x1F);
  for (;; from += kBlockBytes) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const auto controls = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(block, last_control), last_control)));
    const auto marks = MarkBlock(Mask(block, '"'), Mask(block, '\\'), Mask(block, '/'), controls, carry);
    if (marks.stops != 0) return FinishAtStop(marks, from, to, from_position, to_position);
    if (marks.starts == 0) {
      if (from != to) std::memmove(to, from, kBlockBytes);
      to += kBlockBytes;
    } else if (from - to < kBlockBytes) {
      // Until the escapes behind make room for whole stores.
      for (int at = 0; at < kBlockBytes; ++at) {
        if (!(marks.starts >> at & 1)) *to++ = from[at];
      }
    } else {
      to = StoreCompressedLane(_mm256_castsi256_si128(block), marks.starts & 0xFFFF, to);
      to = StoreCompressedLane(_mm256_extracti128_si256(block, 1), marks.starts >> 16, to);
    }
    carry = marks.starts >> 31;
  }
}

// One compression of the whole block, stored without the spare bytes behind the kept ones: where
// nothing was dropped before, they would land on the block's own last byte, which may be a
// backslash that the next block stops at and leaves to RapidJSON.
BYTE_COMPRESS void MoveUnescapedBy64(char*& from_position, char*& to_position) {
  constexpr int kBlockBytes = 64;
  char* from = from_position;
  char* to = to_position;
  uint64_t carry = 0;
  const __m512i last_control = _mm512_set1_epi8(0x1F);
  for (;; from += kBlockBytes) {
    const __m512i block = _mm512_loadu_si512(from);
    const auto marks = MarkBlock<uint64_t>(_mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('"')),
                                           _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('\\')),
                                           _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('/')),
                                           _mm512_cmple_epu8_mask(block, last_control), carry);
    if (marks.stops != 0) return FinishAtStop(marks, from, to, from_position, to_position);
    const auto kept = static_cast<unsigned>(kBlockBytes - _mm_popcnt_u64(marks.starts));
    _mm512_mask_storeu_epi8(to, _bzhi_u64(~uint64_t{0}, kept),
                            _mm512_maskz_compress_epi8(~marks.starts, block));
    to += kept;
    carry = marks.starts >> 63;
  }
}

}  // namespace

void MoveUnescaped(char*& from, char*& to) {
  switch (CurrentTextKernel()) {
    case TextKernel::kAvx512:
      return MoveUnescapedBy64(from, to);
    case TextKernel::kAvx2:
      return MoveUnescapedBy32(from, to);
    case TextKernel::kBytes:
      return;
  }
}

}  // namespace srlz

#else

namespace srlz {

void MoveUnescaped(char*&, char*&) {}

}  // namespace srlz

#endif
