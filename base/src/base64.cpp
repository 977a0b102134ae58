#include "base/base64.h"

#include <cstdint>

namespace base {

std::string Base64Encode(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  uint32_t pending = 0;
  int bits = 0;
  for (const unsigned char byte : bytes) {
    pending = pending << 8 | byte;
    for (bits += 8; bits >= 6; bits -= 6) text += kBase64Alphabet[pending >> (bits - 6) & 0x3f];
  }
  if (bits > 0) text += kBase64Alphabet[pending << (6 - bits) & 0x3f];
  while (text.size() % 4 != 0) text += '=';
  return text;
}

bool Base64Decode(std::string_view text, std::string* bytes) {
  if (text.size() % 4 != 0) return false;
  for (int i = 0; i < 2 && !text.empty() && text.back() == '='; ++i) text.remove_suffix(1);

  std::string decoded;
  decoded.reserve(text.size() / 4 * 3 + 2);
  uint32_t pending = 0;
  int bits = 0;
  for (const char c : text) {
    const size_t value = kBase64Alphabet.find(c);
    if (value == std::string_view::npos) return false;
    pending = pending << 6 | static_cast<uint32_t>(value);
    if ((bits += 6) >= 8) decoded += static_cast<char>(pending >> (bits -= 8));
  }
  *bytes = std::move(decoded);
  return true;
}

}  // namespace base
