#include "manager/toast_text.h"

namespace client_mirel {
namespace {

constexpr std::size_t kMaxToastBytes = 255;

bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

std::string FormatToast(std::string text, const std::string& name) {
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  if (text.size() <= kMaxToastBytes) return text;
  std::size_t end = kMaxToastBytes;
  while (end > 0 && ContinuesCharacter(text[end])) --end;
  return text.substr(0, end);
}

}  // namespace client_mirel
