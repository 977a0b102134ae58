#pragma once

#include <string>

namespace client_mirel {

/// Puts `name` in place of the first "%s" of a string-table text, which is otherwise plain text,
/// and cuts the result to 255 bytes between two characters.
std::string FormatToast(std::string text, const std::string& name);

}  // namespace client_mirel
