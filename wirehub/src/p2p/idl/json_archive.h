#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Reads the JSON objects that peers send.
namespace srlz {

/// A parsed value whose texts point into the parsed string. Only what the wire formats use is
/// kept: the members of the root and of the objects directly in it.
struct iarchive_rapidjson {
  enum class Kind { kOther, kBool, kNumber, kString, kObject };

  /// The first member of that name, or a value of kind kOther.
  const iarchive_rapidjson& operator[](std::string_view member_name) const;

  Kind kind = Kind::kOther;
  std::string_view name{};
  std::string_view text{};
  std::vector<iarchive_rapidjson> members{};
};

/// Parses `text` up to its first NUL, overwriting it. Empty unless it is one JSON object. Takes
/// any depth of nesting without recursion.
std::optional<iarchive_rapidjson> ParseObject(std::string& text);

/// Each leaves `out` alone and returns false when the value is of another kind or does not fit.
/// A string is cut at its first NUL.
bool serialize_load(const iarchive_rapidjson& archive, std::string& out);
bool serialize_load(const iarchive_rapidjson& archive, int32_t& out);
bool serialize_load(const iarchive_rapidjson& archive, int64_t& out);
bool serialize_load(const iarchive_rapidjson& archive, bool& out);

/// As serialize_load(), but `out` takes over the memory of the text that was parsed, which spares
/// a large string its allocation. No value of that text can be read afterwards.
bool TakeString(const iarchive_rapidjson& archive, std::string&& parsed, std::string& out);

}  // namespace srlz
