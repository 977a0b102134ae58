#pragma once

#include <cstdint>
#include <string_view>

#pragma GCC visibility push(default)

/// 24 bytes, all of which take part in a comparison. Only the low half of `Data1` is used.
struct _GUID {
  uint64_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};
  uint32_t tail = 0;
};
using GUID = _GUID;
using IID = _GUID;
using CLSID = _GUID;

inline constexpr GUID GUID_NULL = {};

constexpr bool operator==(const GUID& a, const GUID& b) {
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 && a.tail == b.tail;
}

constexpr bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }

/// Reads "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in either case; the braces are always required.
/// Another length gives `GUID_NULL`. From the first character that does not fit, the rest is zero.
constexpr GUID S2GUIDA(const char* text, bool /*bHaveBracket*/ = true) {
  constexpr std::string_view kDigits = "0123456789abcdef0123456789ABCDEF";
  // A letter stands for a digit of that field.
  constexpr std::string_view kForm = "{aaaaaaaa-bbbb-cccc-ddee-ffgghhiijjkk}";
  if (!text || std::string_view(text).size() != kForm.size()) return {};

  uint32_t fields[11] = {};
  for (size_t i = 0; i < kForm.size(); ++i) {
    const bool in_field = kForm[i] >= 'a' && kForm[i] <= 'k';
    const size_t digit = kDigits.find(text[i]);
    if (in_field ? digit == std::string_view::npos : text[i] != kForm[i]) break;
    if (in_field) fields[kForm[i] - 'a'] = fields[kForm[i] - 'a'] << 4 | digit % 16;
  }
  GUID guid{fields[0], static_cast<uint16_t>(fields[1]), static_cast<uint16_t>(fields[2])};
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<uint8_t>(fields[3 + i]);
  return guid;
}

namespace by {

/// `__uuid_s<I>::iid` is the ID of the interface I.
template <typename Interface>
struct __uuid_s;

}  // namespace by

#define BY_DEFINE_IID(Interface, text)        \
  template <>                                 \
  struct by::__uuid_s<Interface> {            \
    static constexpr IID iid = S2GUIDA(text); \
  }

#pragma GCC visibility pop
