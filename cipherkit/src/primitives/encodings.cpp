#include <string_view>

#include "cipherkit/primitives/algorithms.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

}  // namespace

int base64_encode(const uint8_t* in, int len, char* text) {
  int written = 0;
  for (; len > 0; len -= 3) {
    uint32_t group = 0;
    for (int i = 0; i < 3; ++i) group = group << 8 | (i < len ? *in++ : 0);
    for (int i = 0; i < 4; ++i) text[written++] = i <= len ? kAlphabet[group >> (18 - 6 * i) & 63] : '=';
  }
  text[written] = '\0';
  return written;
}

int base64_decode(const char* text, uint8_t* out) {
  int written = 0, sextets = 0, pads = 0;
  uint32_t group = 0;
  for (const char character : std::string_view(text)) {
    if (character == '\r' || character == '\n' || character == ' ') continue;
    const size_t value = character == '=' ? 0 : kAlphabet.find(character);
    if (value == kAlphabet.npos) return -1;
    pads += character == '=';
    group = group << 6 | value;
    if (++sextets % 4 != 0) continue;
    out[written++] = static_cast<uint8_t>(group >> 16);
    if (pads < 2) out[written++] = static_cast<uint8_t>(group >> 8);
    if (pads < 1) out[written++] = static_cast<uint8_t>(group);
  }
  return written;
}

int filename_encode(uint32_t key_type, const uint8_t* index, uint32_t len, char* name) {
  *name++ = kHexDigits[key_type & 15];
  for (uint32_t i = 0; i < len; ++i) {
    *name++ = kHexDigits[index[i] >> 4];
    *name++ = kHexDigits[index[i] & 15];
  }
  *name = '\0';
  return static_cast<int>(2 * len + 2);
}
