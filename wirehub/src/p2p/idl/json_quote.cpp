#include "p2p/idl/json_quote.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "p2p/idl/text_kernel.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define BYTE_SHUFFLE __attribute__((target("avx2,popcnt")))
#define BYTE_COMPRESS __attribute__((target("avx512f,avx512bw,avx512vbmi2,bmi2,popcnt")))
#endif

namespace srlz {
namespace {

/// How one byte is written in a JSON string; padded so that it is copied as one word.
struct Spelling {
  char text[7];
  uint8_t size;
};

constexpr auto kSpellings = [] {
  std::array<Spelling, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = {{static_cast<char>(byte)}, 1};
  for (int byte = 0; byte < ' '; ++byte) {
    table[byte] = {{'\\', 'u', '0', '0', "01"[byte / 16], "0123456789ABCDEF"[byte % 16]}, 6};
  }
  for (const char* pair : {"\"\"", "\\\\", "\bb", "\ff", "\nn", "\rr", "\tt"}) {
    table[static_cast<uint8_t>(pair[0])] = {{'\\', pair[1]}, 2};
  }
  return table;
}();

// The text is quoted this much at a time into a buffer on the stack, which holds the longest
// spelling of each byte and what the last store may write past it.
constexpr size_t kChunkBytes = 4 << 10;
constexpr size_t kEscapedBytes = kChunkBytes * 6 + 16;

char* SpellBytes(const char* in, const char* end, char* out) {
#pragma GCC unroll 8
  for (; in != end; ++in) {
    const Spelling& spelling = kSpellings[static_cast<uint8_t>(*in)];
    std::memcpy(out, &spelling, sizeof spelling);
    out += spelling.size;
  }
  return out;
}

/// Quotes whole chunks of `text` with `spell(in, end, out)`, which returns the new end of `out`.
template <class Spell>
void AppendQuotedWith(std::string_view text, std::string& json, Spell spell) {
  char escaped[kEscapedBytes];
  json += '"';
  for (size_t start = 0; start < text.size(); start += kChunkBytes) {
    const std::string_view chunk = text.substr(start, kChunkBytes);
    json.append(escaped, spell(chunk.data(), chunk.data() + chunk.size(), escaped));
  }
  json += '"';
}

#ifdef BYTE_SHUFFLE

/// Spreads eight bytes over sixteen so that a backslash goes before each one that a mask marks.
struct Expansion {
  alignas(16) uint8_t shuffle[16];
  alignas(16) uint8_t backslashes[16];
};

constexpr auto kExpansions = [] {
  std::array<Expansion, 256> table{};
  for (int mask = 0; mask < 256; ++mask) {
    Expansion& expansion = table[mask];
    int out = 0;
    for (int in = 0; in < 8; ++in) {
      if (mask >> in & 1) {
        expansion.shuffle[out] = 0x80;  // a zero, which the backslash fills
        expansion.backslashes[out++] = '\\';
      }
      expansion.shuffle[out++] = in;
    }
    while (out < 16) expansion.shuffle[out++] = 0x80;
  }
  return table;
}();

/// Control bytes take the slow path, being rare and spelt long.
BYTE_SHUFFLE bool HoldsControl(__m256i block) {
  const __m256i last_control = _mm256_set1_epi8(0x1F);
  return _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(block, last_control), last_control)) != 0;
}

/// The quotes and backslashes of a block.
BYTE_SHUFFLE uint32_t EscapeMask(__m256i block) {
  const __m256i escaped = _mm256_or_si256(_mm256_cmpeq_epi8(block, _mm256_set1_epi8('"')),
                                          _mm256_cmpeq_epi8(block, _mm256_set1_epi8('\\')));
  return static_cast<uint32_t>(_mm256_movemask_epi8(escaped));
}

BYTE_SHUFFLE char* ExpandHalf(__m128i bytes, unsigned mask, char* out) {
  const Expansion& expansion = kExpansions[mask];
  const __m128i spread =
      _mm_shuffle_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(expansion.shuffle)));
  _mm_storeu_si128(
      reinterpret_cast<__m128i*>(out),
      _mm_or_si128(spread, _mm_load_si128(reinterpret_cast<const __m128i*>(expansion.backslashes))));
  return out + 8 + __builtin_popcount(mask);
}

// Bodies are often JSON, with a quote every few bytes, so that runs between escapes are short; a
// block of 32 takes the same few steps however many quotes and backslashes it holds.
BYTE_SHUFFLE char* SpellBlocks(const char* in, const char* end, char* out) {
  for (; end - in >= 32; in += 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    if (HoldsControl(block)) {
      out = SpellBytes(in, in + 32, out);
      continue;
    }
    const uint32_t mask = EscapeMask(block);
    const __m128i low = _mm256_castsi256_si128(block);
    const __m128i high = _mm256_extracti128_si256(block, 1);
    out = ExpandHalf(low, mask & 0xFF, out);
    out = ExpandHalf(_mm_srli_si128(low, 8), mask >> 8 & 0xFF, out);
    out = ExpandHalf(high, mask >> 16 & 0xFF, out);
    out = ExpandHalf(_mm_srli_si128(high, 8), mask >> 24, out);
  }
  return SpellBytes(in, end, out);
}

/// Widens each byte of a block to two, a backslash and the byte where it is to be escaped and the
/// byte and a spare otherwise, and compresses the spares away.
BYTE_COMPRESS char* SpellBlocksByPairs(const char* in, const char* end, char* out) {
  const __m512i backslash = _mm512_set1_epi16('\\');
  for (; end - in >= 32; in += 32) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    if (HoldsControl(block)) {
      out = SpellBytes(in, in + 32, out);
      continue;
    }
    const uint32_t mask = EscapeMask(block);
    const __m512i words = _mm512_cvtepu8_epi16(block);
    const __m512i pairs =
        _mm512_mask_blend_epi16(mask, words, _mm512_or_si512(_mm512_slli_epi16(words, 8), backslash));
    const uint64_t kept = 0x5555555555555555u | _pdep_u64(mask, 0xAAAAAAAAAAAAAAAAu);
    _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(kept, pairs));
    out += 32 + _mm_popcnt_u32(mask);
  }
  return SpellBytes(in, end, out);
}

#endif

}  // namespace

void AppendQuoted(std::string_view text, std::string& json) {
#ifdef BYTE_SHUFFLE
  switch (CurrentTextKernel()) {
    case TextKernel::kAvx512:
      return AppendQuotedWith(text, json, SpellBlocksByPairs);
    case TextKernel::kAvx2:
      return AppendQuotedWith(text, json, SpellBlocks);
    case TextKernel::kBytes:
      break;
  }
#endif
  AppendQuotedWith(text, json, SpellBytes);
}

}  // namespace srlz
