#include "store/word_matcher.h"

#include <algorithm>

#include "base/strings.h"

WordMatcher::WordMatcher(std::vector<std::string> words) {
  std::sort(words.begin(), words.end());
  for (std::string& word : words) {
    if (!word.empty() && (words_.empty() || !base::StartsWith(word, words_.back())))
      words_.push_back(std::move(word));
  }
}

bool WordMatcher::FindsAnyIn(std::string_view text) const {
  for (; !text.empty(); text.remove_prefix(1)) {
    const auto after = std::upper_bound(words_.begin(), words_.end(), text);
    if (after != words_.begin() && base::StartsWith(text, after[-1])) return true;
  }
  return false;
}
