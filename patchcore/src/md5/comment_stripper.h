#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Removes line and block comments from text that arrives in blocks. Where the blocks end makes no
/// difference.
class CommentStripper {
 public:
  struct Block {
    std::string kept;
    /// Where in `kept` a string began that is still open; nothing when it began in an earlier block.
    std::optional<size_t> open_string;
    /// Where in the input the body of a comment began that is still open, with the same exception.
    std::optional<size_t> open_comment_body;
  };

  explicit CommentStripper(bool in_string = false) : state_(in_string ? State::kString : State::kCode) {}

  Block Strip(std::string_view input);

  bool in_string() const { return state_ == State::kString; }
  /// A slash was held back in case it opens a comment. At the end of the text it is an ordinary byte.
  bool holds_slash() const { return state_ == State::kAfterSlash; }

 private:
  enum class State { kCode, kString, kAfterSlash, kLineComment, kBlockComment, kAfterStar };

  void TakeCode(char c, Block& block);
  void Keep(char c, Block& block);

  State state_;
  char last_kept_ = '\0';
};
