#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

/// Two digits to a byte, in either case; spaces between the digits only help the reader. Anything else
/// throws, so that a mistyped fixture fails its test instead of testing other bytes.
std::vector<std::uint8_t> FromHex(std::string_view hex);
/// The same, for interfaces that take bytes in a string.
std::string StringFromHex(std::string_view hex);

/// Lower case.
std::string ToHex(const std::vector<std::uint8_t>& bytes);

}  // namespace test_support
