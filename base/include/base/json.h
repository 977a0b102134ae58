#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// `Json` is nlohmann::json. As a parameter it spares the users of base that dependency.
namespace base {

template <typename Json>
bool NestsDeeperThan(const Json& value, int levels) {
  const auto too_deep = [levels](const Json& item) { return NestsDeeperThan(item, levels - 1); };
  return value.is_structured() && (levels == 0 || std::any_of(value.begin(), value.end(), too_deep));
}

/// Nothing for a text that is not JSON or nests deeper than `most_levels`. Copying and dumping a value
/// recurse, so the sender must not choose the depth.
template <typename Json>
std::optional<Json> ParseJson(std::string_view text, int most_levels) {
  // Not through a parser callback, with which an array of objects takes quadratic time.
  Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded() || NestsDeeperThan(value, most_levels)) return std::nullopt;
  return std::make_optional<Json>(std::move(value));
}

/// Compact unless `indent` is given. Bytes that are not UTF-8 are replaced.
template <typename Json>
std::string DumpJson(const Json& value, int indent = -1) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace base
