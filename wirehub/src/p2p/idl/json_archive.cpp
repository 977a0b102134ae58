#include "p2p/idl/json_archive.h"

#include <rapidjson/reader.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#if defined(__x86_64__)
#include <tmmintrin.h>
#define BYTE_SHUFFLE __attribute__((target("ssse3,popcnt")))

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

BYTE_SHUFFLE unsigned Mask(__m128i block, char byte) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(byte))));
}

/// Moves the text of a string from `from` back to `to`, sixteen bytes at a time, with the escapes
/// of quotes, backslashes and slashes undone, and stops in front of anything else that RapidJSON
/// must see: the closing quote, a control byte, another escape. Reads up to sixteen bytes past the
/// end of the string.
/// Writes the bytes of `half` that `mask` does not mark at `to`, and sixteen bytes in all.
BYTE_SHUFFLE void StoreCompressed(__m128i half, unsigned mask, char* to) {
  const auto* const shuffle = reinterpret_cast<const __m128i*>(kCompressions[mask].shuffle);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(half, _mm_load_si128(shuffle)));
}

BYTE_SHUFFLE void MoveUnescaped(char*& from_position, char*& to_position) {
  // Locals, which the stores of text cannot alias.
  char* from = from_position;
  char* to = to_position;
  const auto stop_here = [&] {
    from_position = from;
    to_position = to;
  };
  const __m128i last_control = _mm_set1_epi8(0x1F);
  for (;;) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const unsigned quotes = Mask(block, '"');
    const unsigned backslashes = Mask(block, '\\');
    const unsigned controls = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(block, last_control), last_control)));
    // `from` never points into an escape, so a backslash starts one unless the one before did.
    unsigned starts = backslashes;
    if (backslashes & backslashes << 1) {
      starts = 0;
      for (unsigned left = backslashes; left != 0; left &= ~(3u << __builtin_ctz(left))) {
        starts |= 1u << __builtin_ctz(left);
      }
    }
    const unsigned escaped = starts << 1;
    const unsigned simple = quotes | backslashes | Mask(block, '/');
    const unsigned stops =
        ((quotes | controls) & ~escaped) | (controls & escaped) | (escaped & 0xFFFF & ~simple);

    // An escape that goes on into the next block is left for that one.
    unsigned length = starts & 0x8000 ? 15 : 16;
    const bool last = stops != 0;
    if (last) {
      const unsigned stop = __builtin_ctz(stops);
      length = std::min(length, escaped >> stop & 1 ? stop - 1 : stop);
    }
    starts &= (1u << length) - 1;

    if (starts == 0) {
      if (from != to) std::memmove(to, from, length);
    } else if (last) {
      for (unsigned at = 0; at < length; ++at) {
        if (!(starts >> at & 1)) *to++ = from[at];
      }
      from += length;
      return stop_here();
    } else if (from - to < 16) {
      return stop_here();  // until the escapes behind make room for whole stores, RapidJSON takes one at a
                           // time
    } else {
      const unsigned low = starts & 0xFF;
      const unsigned high = starts >> 8;
      StoreCompressed(block, low, to);
      to += 8 - __builtin_popcount(low);
      StoreCompressed(_mm_srli_si128(block, 8), high, to);
      to += length - 8 - __builtin_popcount(high);
      from += length;
      continue;
    }
    to += length;
    from += length;
    if (last) return stop_here();
  }
}

bool HasByteShuffle() {
  static const bool has = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
  return has;
}

}  // namespace
}  // namespace srlz

// RapidJSON moves the text of a string in situ one byte at a time, which took longer over a large
// body than the cipher. This specialises the hook that it offers for doing that faster; what the
// hook leaves, RapidJSON reads as before. ParseObject() ensures the slack that it reads into.
template <>
template <>
inline void rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>>::ScanCopyUnescapedString(
    rapidjson::InsituStringStream& in, rapidjson::InsituStringStream& out) {
  if (srlz::HasByteShuffle()) srlz::MoveUnescaped(in.src_, out.dst_);
}

#endif

namespace srlz {
namespace {

// Bytes that the reader may read past the end of a text.
constexpr size_t kReadSlackBytes = 16;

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
  rapidjson::InsituStringStream input(text.data());
  if (rapidjson::Reader().Parse<kParseFlags>(input, builder).IsError()) return std::nullopt;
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
