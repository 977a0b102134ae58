#pragma once

#include <string>
#include <string_view>

namespace base {

inline constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(std::string_view bytes);
/// Strict: refuses white space and missing padding. Leaves `bytes` alone on failure.
bool Base64Decode(std::string_view text, std::string* bytes);

}  // namespace base
