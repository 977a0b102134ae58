#pragma once

#include <string>
#include <string_view>

namespace base {

/// Both directions turn whatever is not a valid character into U+FFFD.
std::string WideToUTF8(std::wstring_view wide);
std::wstring UTF8ToWide(std::string_view utf8);

bool IsStringUTF8(std::string_view text);

}  // namespace base
