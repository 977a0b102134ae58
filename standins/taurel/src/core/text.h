/*
 * Small helpers that split text and turn it into numbers, returning owned strings so that results
 * outlive the input.
 */
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace taurel {

inline std::string OrEmpty(const char* text) { return text ? text : ""; }

/// The non-empty pieces between any of `separators`.
inline std::vector<std::string> Tokens(std::string_view text, std::string_view separators) {
  std::vector<std::string> tokens;
  for (auto start = text.find_first_not_of(separators); start != std::string_view::npos;) {
    // For the last piece `end` is npos: substr clips the length and the next search finds nothing,
    // which ends the loop. ",a,,b" split at "," gives "a" and "b".
    const auto end = text.find_first_of(separators, start);
    tokens.emplace_back(text.substr(start, end - start));
    start = text.find_first_not_of(separators, end);
  }
  return tokens;
}

/// What stands before and after the first `separator`; all of it and "" when there is none.
inline std::pair<std::string, std::string> Cut(std::string_view text, char separator) {
  const auto position = text.find(separator);
  if (position == std::string_view::npos) return {std::string(text), ""};
  // Later separators stay in the second part: "a=b=c" cut at '=' gives "a" and "b=c".
  return {std::string(text.substr(0, position)), std::string(text.substr(position + 1))};
}

template <typename Integer>
std::optional<Integer> ToNumber(std::string_view text, int base = 10) {
  Integer value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be a number that fits: "", "12x" and " 12" are refused, as is "300" for an
  // 8-bit Integer.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace taurel
