/*
 * Converts between bytes and Base64 text; is_base64 simply tries to decode, so a text that decodes
 * to nothing does not count.
 */
#include "Utils/base64_text.h"

#include "base/base64.h"

std::string base64_encode(const unsigned char* bytes, unsigned int length) {
  return base::Base64Encode({reinterpret_cast<const char*>(bytes), length});
}

bool is_base64(const std::string& text) { return !base64_decode(text).empty(); }

std::string base64_decode(const std::string& text) {
  std::string bytes;
  base::Base64Decode(text, &bytes);
  return bytes;
}
