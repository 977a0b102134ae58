#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace client_mirel {

inline constexpr std::size_t kMaxFormattedBytes = 255;

/// Cuts a UTF-8 text between two characters.
std::string CutText(std::string text, std::size_t max_bytes = kMaxFormattedBytes);

/// Fills the string and integer placeholders ("%s", "%d", "%lld", ...) of a string-table text in
/// order, and turns "%%" into "%". The table is the host's, so all else stays as it is written.
std::string FormatText(const std::string& format, const std::vector<std::string>& arguments,
                       std::size_t max_bytes = kMaxFormattedBytes);

}  // namespace client_mirel
