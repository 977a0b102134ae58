#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

/// Reading and writing JSON from outside, without exceptions.
namespace json_values {

/// Null for a text that is not JSON or is nested too deeply to be copied safely.
nlohmann::json Parse(const std::string& text);

/// Null when `value` is no object or lacks the key.
const nlohmann::json& Member(const nlohmann::json& value, const char* key);

template <typename... Keys>
const nlohmann::json& Member(const nlohmann::json& value, const char* key, const char* next, Keys... rest) {
  return Member(Member(value, key), next, rest...);
}

std::optional<std::string> Text(const nlohmann::json& value);
std::optional<bool> Flag(const nlohmann::json& value);
/// Any number; a fraction is cut off.
std::optional<int64_t> Integer(const nlohmann::json& value);
/// Like Integer(), but null for a number with a fraction.
std::optional<int64_t> WholeNumber(const nlohmann::json& value);

/// Compact, with bytes that are not UTF-8 replaced.
std::string Dump(const nlohmann::json& value);
/// Like Dump(), with every "token" and "credential" written as "***".
std::string DumpForLog(const nlohmann::json& value);

}  // namespace json_values
