#include <string_view>

#include "cipherkit/protocol/certificates.h"

namespace {

constexpr bool IsAbsentOrPoint(std::string_view hex) {
  return hex.empty() || (hex.size() == 128 && hex.find_first_not_of("0123456789abcdefABCDEF") == hex.npos);
}

constexpr ecc_public_key PresetKey(std::string_view hex) {
  ecc_public_key key{};
  if (!hex.empty()) key.bits = 256;
  for (size_t i = 0; i < hex.size(); ++i) {
    const int digit = hex[i] <= '9' ? hex[i] - '0' : (hex[i] | 0x20) - 'a' + 10;
    key.point[i / 2] = static_cast<uint8_t>(key.point[i / 2] << 4 | digit);
  }
  return key;
}

static_assert(IsAbsentOrPoint(CIPHERKIT_CA_PUBLIC_KEY) && IsAbsentOrPoint(CIPHERKIT_CA_PUBLIC_KEY_V2),
              "An authority's public key is 128 hexadecimal digits");

}  // namespace

ecc_public_key gCAPK = PresetKey(CIPHERKIT_CA_PUBLIC_KEY);
ecc_public_key gCAPKV2 = PresetKey(CIPHERKIT_CA_PUBLIC_KEY_V2);
uint8_t gCASK[32];
uint8_t gCASKV2[32];
