#include "p2p/idl/json_archive.h"

#include <rapidjson/allocators.h>
#include <rapidjson/reader.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>

namespace srlz {

/// Its stack lives in a pool that starts in a buffer of the caller's: a call message nests two
/// levels deep, and parsing one then allocates nothing.
using PooledReader =
    rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>>;

}  // namespace srlz

#if defined(__x86_64__)
#include <immintrin.h>
#define BYTE_SHUFFLE __attribute__((target("avx2,popcnt")))

namespace srlz {
namespace {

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

constexpr int kBlockBytes = 32;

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

/// Moves the text of a string from `from` back to `to`, a block at a time, with the escapes of
/// quotes, backslashes and slashes undone, and stops in front of anything else that RapidJSON must
/// see: the closing quote, a control byte, another escape. Reads up to a block past the end of the
/// string.

BYTE_SHUFFLE void MoveUnescaped(char*& from_position, char*& to_position) {
  // Locals, which the stores of text cannot alias.
  char* from = from_position;
  char* to = to_position;
  // 1 when the block before ended in a backslash that starts an escape, which stays behind `from`
  // as it was; keeping this rather than starting the next block there lets loads run ahead.
  uint32_t carry = 0;
  const __m256i last_control = _mm256_set1_epi8(0x1F);
  for (;; from += kBlockBytes) {
    const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    const uint32_t quotes = Mask(block, '"');
    const uint32_t backslashes = Mask(block, '\\');
    const auto controls = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(block, last_control), last_control)));
    uint32_t starts = backslashes;
    if ((backslashes << 1 | carry) & backslashes) {
      starts = 0;
      for (uint32_t left = backslashes & ~carry; left != 0; left &= ~(uint32_t{3} << __builtin_ctz(left))) {
        starts |= uint32_t{1} << __builtin_ctz(left);
      }
    }
    const uint32_t escaped = starts << 1 | carry;
    const uint32_t simple = quotes | backslashes | Mask(block, '/');
    const uint32_t stops = (quotes & ~escaped) | controls | (escaped & ~simple);

    if (stops != 0) {
      // An escape that RapidJSON is to read begins at its backslash.
      const int stop = __builtin_ctz(stops);
      const int end = escaped >> stop & 1 ? stop - 1 : stop;
      for (int at = 0; at < end; ++at) {
        if (!(starts >> at & 1)) *to++ = from[at];
      }
      from_position = end < 0 ? from - 1 : from + end;
      to_position = to;
      return;
    }
    if (starts == 0) {
      if (from != to) std::memmove(to, from, kBlockBytes);
      to += kBlockBytes;
    } else if (from - to < kBlockBytes) {
      // Until the escapes behind make room for whole stores.
      for (int at = 0; at < kBlockBytes; ++at) {
        if (!(starts >> at & 1)) *to++ = from[at];
      }
    } else {
      to = StoreCompressedLane(_mm256_castsi256_si128(block), starts & 0xFFFF, to);
      to = StoreCompressedLane(_mm256_extracti128_si256(block, 1), starts >> 16, to);
    }
    carry = starts >> 31;
  }
}

bool HasByteShuffle() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return has;
}

}  // namespace
}  // namespace srlz

// RapidJSON moves the text of a string in situ one byte at a time, which took longer over a large
// body than the cipher. This specialises the hook that it offers for doing that faster; what the
// hook leaves, RapidJSON reads as before. ParseObject() ensures the slack that it reads into.
template <>
template <>
inline void srlz::PooledReader::ScanCopyUnescapedString(rapidjson::InsituStringStream& in,
                                                        rapidjson::InsituStringStream& out) {
  if (srlz::HasByteShuffle()) srlz::MoveUnescaped(in.src_, out.dst_);
}

#endif

namespace srlz {
namespace {

// Bytes that the reader may read past the end of a text.
constexpr size_t kReadSlackBytes = 32;
// The members of a call message.
constexpr size_t kUsualMembers = 8;
constexpr size_t kReaderStackBytes = 1024;

using Kind = iarchive_rapidjson::Kind;

// Numbers stay text because RapidJSON 1.1.0 reads outside its table of powers of ten when it
// converts one with a crafted exponent.
constexpr unsigned kParseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;

class ArchiveBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, ArchiveBuilder> {
 public:
  using Size = rapidjson::SizeType;

  bool Default() { return Add(Kind::kOther); }
  bool Bool(bool value) { return Add(Kind::kBool, value ? "true" : "false"); }
  bool RawNumber(const char* text, Size size, bool) { return Add(Kind::kNumber, {text, size}); }
  bool String(const char* text, Size size, bool) { return Add(Kind::kString, {text, size}); }
  bool Key(const char* text, Size size, bool) {
    name_ = {text, size};
    return true;
  }
  bool StartObject() { return Enter(Kind::kObject); }
  bool StartArray() { return Enter(Kind::kOther); }
  bool EndObject(Size) { return Leave(); }
  bool EndArray(Size) { return Leave(); }

  iarchive_rapidjson root;

 private:
  bool Add(Kind kind, std::string_view text = {}) {
    if (depth_ == 0) {
      root.kind = kind;
      return kind == Kind::kObject;
    }
    if (depth_ == 1) {
      root.members.push_back({kind, name_, text});
    } else if (depth_ == 2 && root.members.back().kind == Kind::kObject) {
      root.members.back().members.push_back({kind, name_, text});
    }
    return true;
  }
  bool Enter(Kind kind) {
    const bool accepted = Add(kind);
    ++depth_;
    return accepted;
  }
  bool Leave() {
    --depth_;
    return true;
  }

  size_t depth_ = 0;
  std::string_view name_;
};

std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

template <class Integer>
bool LoadInteger(const iarchive_rapidjson& archive, Integer& out) {
  if (archive.kind != Kind::kNumber) return false;
  const char* const end = archive.text.data() + archive.text.size();
  Integer value = 0;
  const auto result = std::from_chars(archive.text.data(), end, value);
  if (result.ec != std::errc() || result.ptr != end) return false;
  out = value;
  return true;
}

}  // namespace

const iarchive_rapidjson& iarchive_rapidjson::operator[](std::string_view member_name) const {
  for (const auto& member : members) {
    if (member.name == member_name) return member;
  }
  static const auto* const missing = new iarchive_rapidjson;
  return *missing;
}

std::optional<iarchive_rapidjson> ParseObject(std::string& text) {
  text.reserve(text.size() + kReadSlackBytes);
  ArchiveBuilder builder;
  builder.root.members.reserve(kUsualMembers);
  rapidjson::InsituStringStream input(text.data());
  alignas(std::max_align_t) char first_chunk[kReaderStackBytes];
  rapidjson::MemoryPoolAllocator<> pool(first_chunk, sizeof first_chunk);
  if (PooledReader(&pool, kReaderStackBytes / 2).Parse<kParseFlags>(input, builder).IsError()) {
    return std::nullopt;
  }
  return std::move(builder.root);
}

bool serialize_load(const iarchive_rapidjson& archive, std::string& out) {
  if (archive.kind != Kind::kString) return false;
  out = UpToNul(archive.text);
  return true;
}

bool serialize_load(const iarchive_rapidjson& archive, int32_t& out) { return LoadInteger(archive, out); }

bool serialize_load(const iarchive_rapidjson& archive, int64_t& out) { return LoadInteger(archive, out); }

bool serialize_load(const iarchive_rapidjson& archive, bool& out) {
  if (archive.kind != Kind::kBool) return false;
  out = archive.text == "true";
  return true;
}

bool TakeString(const iarchive_rapidjson& archive, std::string&& parsed, std::string& out) {
  if (archive.kind != Kind::kString) return false;
  const size_t start = archive.text.data() - parsed.data();
  parsed.resize(start + UpToNul(archive.text).size());
  out = std::move(parsed.erase(0, start));
  return true;
}

}  // namespace srlz
