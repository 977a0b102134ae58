#include "util/text.h"

#include "base/base64.h"
#include "base/strings.h"
#include "base/utf.h"

namespace Biz {
namespace {

template <typename Number>
Number BestEffort(bool (*convert)(std::string_view, Number*), const std::string& text) {
  Number value = 0;
  convert(text, &value);
  return value;
}

}  // namespace

int atoi(const std::string& text) { return BestEffort(base::StringToInt, text); }

int64_t atoll(const std::string& text) { return BestEffort(base::StringToInt64, text); }

double atof(const std::string& text) { return BestEffort(base::StringToDouble, text); }

std::string ASCIIToUTF8(const std::string& text) {
  std::wstring wide;
  for (const char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return base::WideToUTF8(wide);
}

std::vector<std::string> SplitAndTrim(const std::string& text, const char* separator) {
  std::vector<std::string> pieces = base::SplitString(text, separator);
  for (std::string& piece : pieces) {
    const std::string_view trimmed = base::TrimWhitespace(piece);
    if (trimmed.size() != piece.size()) piece = std::string(trimmed);
  }
  return pieces;
}

std::string base64Encode(const std::string& bytes) { return base::Base64Encode(bytes); }

std::string base64Decode(const std::string& text) {
  std::string bytes;
  base::Base64Decode(text, &bytes);
  return bytes;
}

}  // namespace Biz
