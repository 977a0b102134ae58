/*
 * Parses and prints JSON and reads members from messages of uncertain shape. TextMember and
 * IntMember go through Member, whose null answer lets one type check cover both a missing key and
 * a wrong type.
 */
#include "RTCUtils/json_util.h"

#include <glog/logging.h>

#include <limits>

#include "base/json.h"
#include "rtcsdk/logger.h"

namespace OVRTCMediaSdk {
namespace {

constexpr int kDeepestNesting = 100;

}  // namespace

std::optional<Json> ParseJson(std::string_view text) { return base::ParseJson<Json>(text, kDeepestNesting); }

std::string Dump(const Json& value) { return base::DumpJson(value); }

std::string DumpForLog(const Json& value) { return MaskSecrets(base::DumpJson(value, 4)); }

const Json& Member(const Json& object, const char* key) {
  // Deliberately not deleted, so the reference stays valid during shutdown. Any other result
  // points into `object` and lives no longer than it does.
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
  // Checked before the cast, which is undefined out of range. The negation also rejects NaN; 2.9
  // gives 2 and 3e9 gives nothing.
  if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()))
    return std::nullopt;
  return static_cast<int>(number);
}

Json AsObject(Json value) { return value.is_object() ? std::move(value) : Json::object(); }

void LogDroppedMessage(std::string_view reason) { LOG(ERROR) << "malformed message dropped: " << reason; }

}  // namespace OVRTCMediaSdk
