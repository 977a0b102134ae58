#pragma once

#include <string>

std::string base64_encode(const unsigned char* bytes, unsigned int length);
/// True for a whole, padded, non-empty Base64 text.
bool is_base64(const std::string& text);
/// Empty unless is_base64(text).
std::string base64_decode(const std::string& text);
