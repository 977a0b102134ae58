#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Tells whether a text holds any of many words, with one binary search for each position of the text.
class WordMatcher {
 public:
  /// Empty words never match.
  explicit WordMatcher(std::vector<std::string> words);

  bool FindsAnyIn(std::string_view text) const;

 private:
  // Sorted, and none begins with another. So only the last word that does not sort after a text can begin it.
  std::vector<std::string> words_;
};
