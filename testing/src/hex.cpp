/*
 * Strips the spaces and leaves the conversion to base; FromHex goes through StringFromHex, so both
 * reject the same input.
 */
#include "testing/hex.h"

#include <stdexcept>

#include "base/strings.h"

namespace test_support {

std::string StringFromHex(std::string_view hex) {
  std::string bytes;
  // "0a FF" becomes "0aFF" and then the bytes 10 and 255.
  if (!base::HexDecode(base::ReplaceAll(hex, " ", ""), &bytes)) {
    throw std::invalid_argument("not hexadecimal: " + std::string(hex));
  }
  return bytes;
}

std::vector<std::uint8_t> FromHex(std::string_view hex) {
  const std::string bytes = StringFromHex(hex);
  return {bytes.begin(), bytes.end()};
}

std::string ToHex(const std::vector<std::uint8_t>& bytes) {
  return base::HexEncode({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

}  // namespace test_support
