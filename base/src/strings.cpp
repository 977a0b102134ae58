#include "base/strings.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace base {
namespace {

constexpr std::string_view kWhitespace = " \t\n\v\f\r";

std::string ShiftLetters(std::string_view text, char from, char to) {
  std::string shifted(text);
  for (char& c : shifted) {
    if (c >= from && c < from + 26) c = static_cast<char>(c - from + to);
  }
  return shifted;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number* value) {
  *value = 0;
  const size_t start = text.find_first_not_of(kWhitespace);
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  if (text.front() == '+' && !StartsWith(text, "+-")) text.remove_prefix(1);

  const char* const end = text.data() + text.size();
  const auto [rest, error] = std::from_chars(text.data(), end, *value);
  if (std::is_integral_v<Number> && error == std::errc::result_out_of_range) {
    *value = text.front() == '-' ? std::numeric_limits<Number>::min() : std::numeric_limits<Number>::max();
  }
  return start == 0 && error == std::errc() && rest == end;
}

}  // namespace

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string ToLowerASCII(std::string_view text) { return ShiftLetters(text, 'A', 'a'); }

std::string ToUpperASCII(std::string_view text) { return ShiftLetters(text, 'a', 'A'); }

bool EqualsIgnoreCaseASCII(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ToLowerASCII(a) == ToLowerASCII(b);
}

std::string_view TrimWhitespace(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

std::vector<std::string> SplitString(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  for (size_t at; !separator.empty() && (at = text.find(separator)) != std::string_view::npos;) {
    pieces.emplace_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  pieces.emplace_back(text);
  return pieces;
}

std::string JoinStrings(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string joined;
  for (const std::string& piece : pieces) {
    if (&piece != &pieces.front()) joined += separator;
    joined += piece;
  }
  return joined;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  return JoinStrings(SplitString(text, from), to);
}

std::string StringPrintf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  if (length <= 0) return {};

  std::string text(static_cast<size_t>(length), '\0');
  va_start(arguments, format);
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

std::string HexEncode(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xf];
  }
  return hex;
}

bool HexDecode(std::string_view hex, std::string* bytes) {
  if (hex.size() % 2 != 0) return false;
  std::string decoded;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const char* const pair = hex.data() + i;
    uint8_t byte = 0;
    if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return false;
    decoded += static_cast<char>(byte);
  }
  *bytes = std::move(decoded);
  return true;
}

bool StringToInt(std::string_view text, int* value) { return ParseNumber(text, value); }

bool StringToInt64(std::string_view text, int64_t* value) { return ParseNumber(text, value); }

bool StringToDouble(std::string_view text, double* value) { return ParseNumber(text, value); }

}  // namespace base
