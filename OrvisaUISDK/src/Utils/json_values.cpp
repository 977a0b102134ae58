/*
 * Reads JSON of unknown shape without throwing: a wrong type or a missing key comes back as null
 * or an empty optional, so that lookups can be chained. For logs, it masks secrets at any depth.
 */
#include "Utils/json_values.h"

#include <algorithm>
#include <cmath>

#include "base/json.h"

namespace json_values {
namespace {

using nlohmann::json;

constexpr int kDeepestNesting = 64;

constexpr const char* kSecretKeys[] = {"token", "credential"};

bool HoldsSecret(const json& value) {
  if (!value.is_structured()) return false;
  for (const char* key : kSecretKeys) {
    if (value.contains(key)) return true;
  }
  // Searches object values and array items alike, down to the first hit.
  return std::any_of(value.begin(), value.end(), HoldsSecret);
}

void MaskSecrets(json& value) {
  if (!value.is_structured()) return;
  for (const char* key : kSecretKeys) {
    // Replaces the whole value, whatever its type.
    if (value.contains(key)) value[key] = "***";
  }
  for (json& item : value) MaskSecrets(item);
}

}  // namespace

// The text "null" gives the same result as a failed parse.
json Parse(const std::string& text) { return base::ParseJson<json>(text, kDeepestNesting).value_or(nullptr); }

const json& Member(const json& value, const char* key) {
  // Static, so that the returned reference stays valid. A reference to a found member lives only
  // as long as `value`.
  static const json kAbsent;
  const auto found = value.find(key);
  return found == value.end() ? kAbsent : *found;
}

std::optional<std::string> Text(const json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::optional<bool> Flag(const json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

std::optional<int64_t> Integer(const json& value) {
  if (!value.is_number()) return std::nullopt;
  // Converting a double of 2^63 or more to int64_t is undefined.
  if (value.is_number_float() && std::abs(value.get<double>()) >= 0x1p63) return std::nullopt;
  return value.get<int64_t>();
}

std::optional<int64_t> WholeNumber(const json& value) {
  // 5.0 passes as 5, while 5.5 is refused.
  if (value.is_number_float() && std::trunc(value.get<double>()) != value.get<double>()) return std::nullopt;
  return Integer(value);
}

std::string Dump(const json& value) { return base::DumpJson(value); }

std::string DumpForLog(const json& value) {
  // Every notification passes here, and hardly any needs the copy.
  if (!HoldsSecret(value)) return Dump(value);
  json masked = value;
  MaskSecrets(masked);
  return Dump(masked);
}

}  // namespace json_values
