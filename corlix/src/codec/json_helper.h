#pragma once

// Texts go into and come out of JSON values only up to their first NUL.

#include <rapidjson/document.h>

#include <cstddef>
#include <string>
#include <type_traits>

#include "util/text.h"

namespace Biz {

using JsonAllocator = rapidjson::Document::AllocatorType;

/// An allocator whose first chunk lies inside it, so that a small record costs no 64 KiB from the heap.
class JsonPool {
 public:
  JsonAllocator* get() { return &allocator_; }

 private:
  alignas(std::max_align_t) char first_chunk_[4096];
  JsonAllocator allocator_{first_chunk_, sizeof first_chunk_};
};

/// Strict JSON of any depth. Leaves the document alone on failure.
bool ParseJson(const std::string& text, rapidjson::Document* document);
/// Compact, with bytes above 0x7F as they are.
std::string WriteJson(const rapidjson::Value& value);
inline rapidjson::Value JsonText(const std::string& text, JsonAllocator& allocator) {
  return {text.c_str(), allocator};
}

/// The first member of that name; a null value when there is none or `object` is no object.
const rapidjson::Value& MemberOf(const rapidjson::Value& object, const char* name);

/// Lenient: an integer or a boolean is read as its text.
bool ParseString(const rapidjson::Value& object, const char* name, std::string& out);
/// Lenient: a boolean and a text that is one whole number count too.
bool ParseInt(const rapidjson::Value& object, const char* name, int& out);

class JsonHelper {
 public:
  /// Each appends a member to the document, which must be an object, and answers true.
  static bool toJson(const std::string& name, const std::string& value, rapidjson::Document* document);
  /// Not copied: the text must outlive the document.
  static bool toJson(const std::string& name, const char* value, rapidjson::Document* document);
  template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
  static bool toJson(const std::string& name, Number value, rapidjson::Document* document) {
    using Stored = std::conditional_t<std::is_same_v<Number, long long>, int64_t, Number>;
    return Add(name, rapidjson::Value(static_cast<Stored>(value)), document);
  }
  /// As Base64.
  static bool toJsonBytes(const std::string& name, const std::string& bytes, rapidjson::Document* document);

  /// False, with the target untouched, for a value of another kind.
  static bool fromJson(const rapidjson::Value& value, std::string* target);
  static bool fromJson(const rapidjson::Value& value, bool* target);
  static bool fromJsonBytes(const rapidjson::Value& value, std::string* target);
  /// Also takes a text, as its leading number. An integer is narrowed to the target and a fraction cut off.
  template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
  static bool fromJson(const rapidjson::Value& value, Number* target) {
    if (!target || !(value.IsNumber() || value.IsString())) return false;
    if constexpr (std::is_floating_point_v<Number>) {
      *target = static_cast<Number>(value.IsString() ? atof(value.GetString()) : value.GetDouble());
    } else if (value.IsString()) {
      constexpr bool kFitsInt = sizeof(Number) < sizeof(int) || std::is_same_v<Number, int>;
      *target = static_cast<Number>(kFitsInt ? atoi(value.GetString()) : atoll(value.GetString()));
    } else {
      *target = static_cast<Number>(IntegerOf(value));
    }
    return true;
  }

 private:
  static bool Add(const std::string& name, rapidjson::Value value, rapidjson::Document* document);
  static int64_t IntegerOf(const rapidjson::Value& number);
};

}  // namespace Biz
