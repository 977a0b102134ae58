#include <codecvt>
#include <cstdlib>
#include <locale>
#include <stdexcept>

#include "base/strings.h"
#include "base/utf.h"
#include "patchcore/utils.h"

namespace Utils {
namespace {

bool InRange(unsigned char c, char first, char last) { return c >= first && c <= last; }

bool IsUnreserved(unsigned char c) {
  return InRange(c, '0', '9') || InRange(c, 'A', 'Z') || InRange(c, 'a', 'z') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

unsigned char ToHex(unsigned char value) { return value < 10 ? '0' + value : 'A' + value - 10; }

unsigned char FromHex(unsigned char digit) {
  if (InRange(digit, 'A', 'Z')) return digit - 'A' + 10;
  if (InRange(digit, 'a', 'z')) return digit - 'a' + 10;
  return InRange(digit, '0', '9') ? digit - '0' : 0;
}

unsigned int HexStringToInt(const char* text) {
  const std::string digits = base::ToLowerASCII(std::string(text));
  const size_t start = digits.size() > 2 && base::StartsWith(digits, "0x") ? 2 : 0;
  return static_cast<unsigned int>(std::strtoul(digits.substr(start, 8).c_str(), nullptr, 16));
}

std::string UrlEncode(const char* text) {
  std::string encoded;
  for (const unsigned char c : std::string(text)) {
    if (IsUnreserved(c)) {
      encoded += static_cast<char>(c);
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += {'%', static_cast<char>(ToHex(c >> 4)), static_cast<char>(ToHex(c & 0xf))};
    }
  }
  return encoded;
}

std::string UrlDecode(const char* text) {
  const std::string encoded(text);
  std::string decoded;
  for (size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] == '%' && i + 2 < encoded.size()) {
      decoded += static_cast<char>(FromHex(encoded[i + 1]) % 16 * 16 + FromHex(encoded[i + 2]));
      i += 2;
    } else {
      decoded += encoded[i] == '+' ? ' ' : encoded[i];
    }
  }
  return decoded;
}

std::string ws2s(const std::wstring& text) {
  return std::wstring_convert<std::codecvt_utf8<wchar_t>>().to_bytes(text);
}

std::wstring s2ws(const std::string& text) {
  // The standard converter would silently drop an incomplete last character.
  if (!base::IsStringUTF8(text)) throw std::range_error("wstring_convert::from_bytes");
  return base::UTF8ToWide(text);
}

std::string UnicodeToUTF8(const wchar_t* text) { return ws2s(text); }
std::wstring UTF8ToUnicode(const char* text) { return s2ws(text); }
std::string UnicodeToGBK(const wchar_t* text) { return ws2s(text); }
std::wstring GBKToUnicode(const char* text) { return s2ws(text); }
std::string GBKToUTF8(const char* text) { return text; }
std::string UTF8ToGBK(const char* text) { return text ? text : ""; }

std::string UrlEncode(const std::string& text) { return UrlEncode(text.c_str()); }
std::string UrlDecode(const std::string& text) { return UrlDecode(text.c_str()); }
std::string UnicodeToUTF8(const std::wstring& text) { return UnicodeToUTF8(text.c_str()); }
std::wstring UTF8ToUnicode(const std::string& text) { return UTF8ToUnicode(text.c_str()); }
std::string UnicodeToGBK(const std::wstring& text) { return UnicodeToGBK(text.c_str()); }
std::wstring GBKToUnicode(const std::string& text) { return GBKToUnicode(text.c_str()); }
std::string GBKToUTF8(const std::string& text) { return GBKToUTF8(text.c_str()); }
std::string UTF8ToGBK(const std::string& text) { return UTF8ToGBK(text.c_str()); }

}  // namespace Utils
