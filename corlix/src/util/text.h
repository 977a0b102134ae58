#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Biz {

/// The text's leading number, saturated; 0 when there is none.
int atoi(const std::string& text);
int64_t atoll(const std::string& text);
double atof(const std::string& text);

/// Reads the bytes as ISO 8859-1.
std::string ASCIIToUTF8(const std::string& text);
/// Trims white space from each piece and keeps the empty ones.
std::vector<std::string> SplitAndTrim(const std::string& text, const char* separator);

std::string base64Encode(const std::string& bytes);
/// Empty for a text that is not strict Base64.
std::string base64Decode(const std::string& text);

}  // namespace Biz
