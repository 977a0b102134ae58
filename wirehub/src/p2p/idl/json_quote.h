#pragma once

#include <string>
#include <string_view>

namespace srlz {

/// Appends `text` as a JSON string, with the bytes of RapidJSON's Writer::String(): quotes,
/// backslashes and control bytes escaped, every other byte as it is.
void AppendQuoted(std::string_view text, std::string& json);

}  // namespace srlz
