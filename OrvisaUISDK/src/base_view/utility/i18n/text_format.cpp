/*
 * Makes one left-to-right pass over the format, then limits the result to a number of bytes.
 * Inserted arguments are not scanned again, so a "%s" inside an argument stays plain text.
 */
#include "base_view/utility/i18n/text_format.h"

#include <string_view>
#include <utility>

namespace client_mirel {
namespace {

constexpr std::string_view kPlaceholders[] = {"%s",   "%d",   "%i",  "%u",  "%ld",  "%lu",
                                              "%lld", "%llu", "%zd", "%zu", "%I64d"};

bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

/// 0 when `text` does not start with a placeholder.
std::size_t PlaceholderLength(std::string_view text) {
  for (const std::string_view placeholder : kPlaceholders) {
    if (text.substr(0, placeholder.size()) == placeholder) return placeholder.size();
  }
  return 0;
}

}  // namespace

std::string CutText(std::string text, std::size_t max_bytes) {
  // With "aé" (3 bytes) and a limit of 2, byte 2 continues the "é", so the cut moves back to 1 and
  // leaves "a".
  if (text.size() <= max_bytes) return text;
  while (max_bytes > 0 && ContinuesCharacter(text[max_bytes])) --max_bytes;
  text.resize(max_bytes);
  return text;
}

std::string FormatText(const std::string& format, const std::vector<std::string>& arguments,
                       std::size_t max_bytes) {
  std::string text;
  auto argument = arguments.begin();
  for (std::string_view rest = format; !rest.empty();) {
    // Once the arguments run out, placeholders are copied as written: "%s-%d" with the one
    // argument "a" gives "a-%d".
    const std::size_t placeholder = argument == arguments.end() ? 0 : PlaceholderLength(rest);
    if (placeholder > 0) {
      text += *argument++;
      rest.remove_prefix(placeholder);
    } else {
      text += rest.front();
      rest.remove_prefix(rest.substr(0, 2) == "%%" ? 2 : 1);
    }
  }
  return CutText(std::move(text), max_bytes);
}

}  // namespace client_mirel
