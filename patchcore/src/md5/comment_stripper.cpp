#include "md5/comment_stripper.h"

#include <algorithm>

#include "patchcore/md5.h"

CommentStripper::Block CommentStripper::Strip(std::string_view input) {
  Block block;
  block.kept.reserve(input.size() + 1);
  for (size_t i = 0; i < input.size(); ++i) {
    const char c = input[i];
    switch (state_) {
      case State::kCode:
      case State::kString:
        TakeCode(c, block);
        break;
      case State::kAfterSlash:
        if (c == '/' || c == '*') {
          state_ = c == '/' ? State::kLineComment : State::kBlockComment;
          block.open_comment_body = i + 1;
        } else {
          state_ = State::kCode;
          Keep('/', block);
          TakeCode(c, block);
        }
        break;
      case State::kLineComment:
        if (c != '\n') break;
        state_ = State::kCode;
        block.open_comment_body.reset();
        Keep(c, block);
        break;
      case State::kBlockComment:
      case State::kAfterStar:
        if (state_ == State::kAfterStar && c == '/') {
          state_ = State::kCode;
          block.open_comment_body.reset();
        } else {
          state_ = c == '*' ? State::kAfterStar : State::kBlockComment;
        }
        break;
    }
  }
  return block;
}

// Only the one byte before a quote or slash counts, even after an escaped backslash: stored digests rely on
// it.
void CommentStripper::TakeCode(char c, Block& block) {
  if (c == '/' && !in_string() && last_kept_ != '\'') {
    state_ = State::kAfterSlash;
    return;
  }
  if (c == '"' && last_kept_ != '\\') {
    state_ = in_string() ? State::kCode : State::kString;
    block.open_string = in_string() ? std::optional(block.kept.size()) : std::nullopt;
  }
  Keep(c, block);
}

void CommentStripper::Keep(char c, Block& block) {
  block.kept += c;
  last_kept_ = c;
}

char* DelNote(char* begin, char* end, char** open_comment, char** open_string, std::string kind,
              std::string /*terminator*/, bool in_string, bool in_comment) {
  constexpr size_t kOpenerLength = 2;
  const std::string_view text(begin, static_cast<size_t>(end - begin));
  if (in_comment) {
    if (kind != "//" && kind != "/*") return end;
    return begin + std::min(text.find(kind == "//" ? "\n" : "*/"), text.size());
  }

  CommentStripper stripper(in_string);
  CommentStripper::Block block = stripper.Strip(text);
  if (open_string) *open_string = block.open_string ? begin + *block.open_string : nullptr;
  if (open_comment) *open_comment = block.open_comment_body ? begin + block.kept.size() : nullptr;
  if (block.open_comment_body) block.kept += text.substr(*block.open_comment_body - kOpenerLength);
  if (stripper.holds_slash()) block.kept += '/';
  return std::copy(block.kept.begin(), block.kept.end(), begin);
}
