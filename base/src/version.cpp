/*
 * Parses dotted numbers into components and compares them as numbers, with a missing component
 * counting as 0.
 */
#include "base/version.h"

#include <algorithm>
#include <charconv>

#include "base/strings.h"

namespace base {

Version::Version(std::string_view text) {
  for (const std::string& piece : SplitString(text, ".")) {
    const char* const end = piece.data() + piece.size();
    const auto [rest, error] = std::from_chars(piece.data(), end, components_.emplace_back());
    // Each piece must be consumed whole and fit its component. One bad piece empties the list, so
    // 1.a leaves nothing rather than 1, and an empty piece, as in 1..2, fails too.
    if (error != std::errc() || rest != end) {
      components_.clear();
      return;
    }
  }
}

int Version::CompareTo(const Version& other) const {
  for (size_t i = 0; i < std::max(components_.size(), other.components_.size()); ++i) {
    const uint32_t own = i < components_.size() ? components_[i] : 0;
    const uint32_t theirs = i < other.components_.size() ? other.components_[i] : 0;
    if (own != theirs) return own < theirs ? -1 : 1;
  }
  return 0;
}

std::string Version::GetString() const {
  std::vector<std::string> pieces;
  for (const uint32_t component : components_) pieces.push_back(std::to_string(component));
  return JoinStrings(pieces, ".");
}

}  // namespace base
