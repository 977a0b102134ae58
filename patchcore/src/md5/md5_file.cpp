#include <memory>
#include <vector>

#include "md5/comment_stripper.h"
#include "patchcore/md5.h"

namespace {

constexpr size_t kReadSize = 64 * 1024;

void Feed(CMd5& md5, std::string_view bytes) {
  md5.Update(reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
             static_cast<unsigned>(bytes.size()));
}

template <typename Consumer>
void ForEachBlock(FILE* stream, Consumer consume) {
  std::vector<char> buffer(kReadSize);
  while (const size_t count = std::fread(buffer.data(), 1, buffer.size(), stream))
    consume({buffer.data(), count});
}

CMd5 HashPlain(FILE* stream) {
  CMd5 md5;
  ForEachBlock(stream, [&](std::string_view input) { Feed(md5, input); });
  return md5;
}

CMd5 HashStripped(FILE* stream) {
  CommentStripper stripper;
  CMd5 md5;
  // A string that never closes is left out. Going back to this state spares holding the string in memory.
  CMd5 before_open_string;
  ForEachBlock(stream, [&](std::string_view input) {
    const CommentStripper::Block block = stripper.Strip(input);
    const std::string_view kept = block.kept;
    const size_t cut = block.open_string.value_or(kept.size());
    Feed(md5, kept.substr(0, cut));
    if (block.open_string) before_open_string = md5;
    Feed(md5, kept.substr(cut));
  });
  if (stripper.holds_slash()) Feed(md5, "/");
  return stripper.in_string() ? before_open_string : md5;
}

}  // namespace

std::string CMd5::GetMd5ForFile(const char* path, bool strip_comments) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(path ? std::fopen(path, "rbe") : nullptr, std::fclose);
  return GetMd5ForFile(file.get(), strip_comments);
}

std::string CMd5::GetMd5ForFile(FILE* stream, bool strip_comments) {
  if (!stream) return {};
  CMd5 md5 = strip_comments ? HashStripped(stream) : HashPlain(stream);
  std::string text;
  if (std::feof(stream)) md5.Final(text);
  return text;
}
