#include "p2p/idl/json_archive.h"

#include <rapidjson/allocators.h>
#include <rapidjson/reader.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>

#include "p2p/idl/json_unescape.h"

namespace srlz {

/// Its stack lives in a pool that starts in a buffer of the caller's: a call message nests two
/// levels deep, and parsing one then allocates nothing.
using PooledReader =
    rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>>;

}  // namespace srlz

// RapidJSON moves the text of a string in situ one byte at a time, which took longer over a large
// body than the cipher. This specialises the hook that it offers for doing that faster; what the
// hook leaves, RapidJSON reads as before. ParseObject() ensures the slack that it reads into.
template <>
template <>
inline void srlz::PooledReader::ScanCopyUnescapedString(rapidjson::InsituStringStream& in,
                                                        rapidjson::InsituStringStream& out) {
  srlz::MoveUnescaped(in.src_, out.dst_);
}

namespace srlz {
namespace {

// Bytes that the reader may read past the end of a text.
constexpr size_t kReadSlackBytes = 64;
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
