#include "RTCUtils/json_util.h"

#include <glog/logging.h>

#include <algorithm>
#include <limits>

#include "rtcsdk/logger.h"

namespace OVRTCMediaSdk {
namespace {

constexpr int kDeepestNesting = 100;

bool NestsDeeperThan(const Json& value, int levels) {
  const auto too_deep = [levels](const Json& item) { return NestsDeeperThan(item, levels - 1); };
  return value.is_structured() && (levels == 0 || std::any_of(value.begin(), value.end(), too_deep));
}

std::string DumpWithIndent(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text) {
  // Not through a parser callback, with which an array of objects takes quadratic time.
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded() || NestsDeeperThan(value, kDeepestNesting)) return std::nullopt;
  return std::make_optional<Json>(std::move(value));
}

std::string Dump(const Json& value) { return DumpWithIndent(value, -1); }

std::string DumpForLog(const Json& value) { return MaskSecrets(DumpWithIndent(value, 4)); }

const Json& Member(const Json& object, const char* key) {
  static const Json& absent = *new Json;
  const auto found = object.find(key);
  return found == object.end() ? absent : *found;
}

std::optional<std::string> TextMember(const Json& object, const char* key) {
  const Json& value = Member(object, key);
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::optional<int> IntMember(const Json& object, const char* key) {
  const Json& value = Member(object, key);
  if (!value.is_number()) return std::nullopt;
  const auto number = value.get<double>();
  if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()))
    return std::nullopt;
  return static_cast<int>(number);
}

Json AsObject(Json value) { return value.is_object() ? std::move(value) : Json::object(); }

void LogDroppedMessage(std::string_view reason) { LOG(ERROR) << "malformed message dropped: " << reason; }

}  // namespace OVRTCMediaSdk
