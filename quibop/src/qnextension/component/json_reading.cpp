#include "qnextension/component/json_reading.h"

#include "base/json.h"

namespace qnextension {

Json ParseJson(const std::string& text) {
  constexpr int kDeepestNesting = 200;
  return base::ParseJson<Json>(text, kDeepestNesting).value_or(nullptr);
}

const Json& Member(const Json& object, const std::string& key) {
  static const Json kMissing;
  const auto found = object.find(key);
  return found == object.end() ? kMissing : *found;
}

const Json::array_t& Elements(const Json& array) {
  static const Json::array_t kNone;
  return array.is_array() ? array.get_ref<const Json::array_t&>() : kNone;
}

const Json::object_t& Members(const Json& object) {
  static const Json::object_t kNone;
  return object.is_object() ? object.get_ref<const Json::object_t&>() : kNone;
}

std::string Text(const Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

bool Flag(const Json& value, bool otherwise) { return value.is_boolean() ? value.get<bool>() : otherwise; }

std::map<std::string, std::string> getMapFromJson(const std::string& text) {
  const Json object = ParseJson(text);
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : Members(object)) {
    if (!key.empty() && !Text(value).empty()) texts[key] = Text(value);
  }
  return texts;
}

}  // namespace qnextension
