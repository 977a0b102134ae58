#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

bool StartsWith(std::string_view text, std::string_view prefix);
bool EndsWith(std::string_view text, std::string_view suffix);
std::string ToLowerASCII(std::string_view text);
std::string ToUpperASCII(std::string_view text);
bool EqualsIgnoreCaseASCII(std::string_view a, std::string_view b);
std::string_view TrimWhitespace(std::string_view text);

/// Keeps empty pieces and trims nothing; an empty text has no pieces.
std::vector<std::string> SplitString(std::string_view text, std::string_view separator);
std::string JoinStrings(const std::vector<std::string>& pieces, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Lower case.
std::string HexEncode(std::string_view bytes);
/// Accepts either case. Leaves `bytes` alone on failure.
bool HexDecode(std::string_view hex, std::string* bytes);

/// True only when the whole text is one number that fits. `value` always gets the best effort: the leading
/// number after any white space, saturated at the type's limits, or 0.
bool StringToInt(std::string_view text, int* value);
bool StringToInt64(std::string_view text, int64_t* value);
bool StringToDouble(std::string_view text, double* value);

}  // namespace base
