#include "Utils/json_values.h"

#include <algorithm>
#include <cmath>

namespace json_values {
namespace {

using nlohmann::json;

// Copying and dumping a value recurse, so the sender must not choose the depth.
constexpr int kDeepestNesting = 64;

constexpr const char* kSecretKeys[] = {"token", "credential"};

bool HoldsSecret(const json& value) {
  if (!value.is_structured()) return false;
  for (const char* key : kSecretKeys) {
    if (value.contains(key)) return true;
  }
  return std::any_of(value.begin(), value.end(), HoldsSecret);
}

void MaskSecrets(json& value) {
  if (!value.is_structured()) return;
  for (const char* key : kSecretKeys) {
    if (value.contains(key)) value[key] = "***";
  }
  for (json& item : value) MaskSecrets(item);
}

bool NestedDeeperThan(const json& value, int levels) {
  if (!value.is_structured()) return false;
  if (levels == 0) return true;
  for (const auto& item : value) {
    if (NestedDeeperThan(item, levels - 1)) return true;
  }
  return false;
}

}  // namespace

json Parse(const std::string& text) {
  json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded() || NestedDeeperThan(value, kDeepestNesting)) return nullptr;
  return value;
}

const json& Member(const json& value, const char* key) {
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
  if (value.is_number_float() && std::abs(value.get<double>()) >= 0x1p63) return std::nullopt;
  return value.get<int64_t>();
}

std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

std::string DumpForLog(const json& value) {
  // Every notification passes here, and hardly any needs the copy.
  if (!HoldsSecret(value)) return Dump(value);
  json masked = value;
  MaskSecrets(masked);
  return Dump(masked);
}

}  // namespace json_values
