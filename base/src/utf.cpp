/*
 * Converts between UTF-8 and wide strings and checks UTF-8, one character at a time. TakeCharacter
 * decodes for both UTF8ToWide and IsStringUTF8, and consumes at least one byte per call, so their
 * loops end on broken text too.
 */
#include "base/utf.h"

#include <cstdint>
#include <optional>

namespace base {
namespace {

constexpr char32_t kReplacement = 0xfffd;

bool IsScalarValue(char32_t code) { return code < 0xd800 || (code > 0xdfff && code <= 0x10ffff); }

bool IsContinuation(char byte) { return (static_cast<uint8_t>(byte) & 0xc0) == 0x80; }

// Takes one character, or one byte when no valid character starts there.
std::optional<char32_t> TakeCharacter(std::string_view& text) {
  // Indexed by the number of following bytes. A lower code is an overlong form: C0 80 decodes to
  // 0, below the 0x80 where two bytes begin.
  constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<uint8_t>(text.front());
  text.remove_prefix(1);
  if (lead < 0x80) return lead;
  const size_t following = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : 1;
  if (lead < 0xc0 || lead > 0xf7 || text.size() < following) return std::nullopt;

  // Keeps the lead's payload bits: with two bytes following the mask is 0x0f, so E4 gives 4.
  char32_t code = lead & (0x3f >> following);
  for (const char byte : text.substr(0, following)) {
    if (!IsContinuation(byte)) return std::nullopt;
    code = code << 6 | (static_cast<uint8_t>(byte) & 0x3f);
  }
  if (code < kSmallest[following] || !IsScalarValue(code)) return std::nullopt;
  // Consumed only on success; after a failure these bytes are read again as possible leads, so a
  // good character behind a broken one survives.
  text.remove_prefix(following);
  return code;
}

}  // namespace

std::string WideToUTF8(std::wstring_view wide) {
  constexpr uint8_t kLeadMarks[] = {0x00, 0xc0, 0xe0, 0xf0};
  std::string utf8;
  for (const wchar_t unit : wide) {
    const char32_t code =
        IsScalarValue(static_cast<char32_t>(unit)) ? static_cast<char32_t>(unit) : kReplacement;
    // The count of bytes after the lead: 0xe9 passes only the first test, so it becomes C3 A9.
    int following = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
    utf8 += static_cast<char>(kLeadMarks[following] | code >> (6 * following));
    while (following-- > 0) utf8 += static_cast<char>(0x80 | (code >> (6 * following) & 0x3f));
  }
  return utf8;
}

std::wstring UTF8ToWide(std::string_view utf8) {
  std::wstring wide;
  while (!utf8.empty()) wide += static_cast<wchar_t>(TakeCharacter(utf8).value_or(kReplacement));
  return wide;
}

bool IsStringUTF8(std::string_view text) {
  while (!text.empty()) {
    if (!TakeCharacter(text)) return false;
  }
  return true;
}

}  // namespace base
