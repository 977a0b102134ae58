#include "base/strings.h"
#include "patchcore/utils.h"

namespace Utils {
namespace {

template <typename S>
int Replace(S& text, const S& search, const S& replacement) {
  if (search.empty()) return 0;
  S replaced;
  int count = 0;
  size_t copied = 0;
  for (size_t at; (at = text.find(search, copied)) != S::npos; copied = at + search.size(), ++count) {
    replaced.append(text, copied, at - copied).append(replacement);
  }
  if (count > 0) text = std::move(replaced.append(text, copied));
  return count;
}

}  // namespace

template <typename S>
TrimPositions TrimStringT(const S& input, const typename S::value_type* characters, TrimPositions ends,
                          S* output) {
  const size_t last_index = input.size() - 1;
  const size_t first = ends & TRIM_LEADING ? input.find_first_not_of(characters) : 0;
  const size_t last = ends & TRIM_TRAILING ? input.find_last_not_of(characters) : last_index;
  if (first == S::npos || last == S::npos) {
    const TrimPositions trimmed = input.empty() ? TRIM_NONE : ends;
    output->clear();
    return trimmed;
  }
  *output = input.substr(first, last - first + 1);
  return static_cast<TrimPositions>((first != 0 ? TRIM_LEADING : TRIM_NONE) |
                                    (last != last_index ? TRIM_TRAILING : TRIM_NONE));
}

template TrimPositions TrimStringT(const std::string&, const char*, TrimPositions, std::string*);
template TrimPositions TrimStringT(const std::wstring&, const wchar_t*, TrimPositions, std::wstring*);

TrimPositions Trim(std::string& text, std::string characters) {
  return TrimStringT(text, characters.c_str(), TRIM_ALL, &text);
}

TrimPositions Trim(std::wstring& text, std::wstring characters) {
  return TrimStringT(text, characters.c_str(), TRIM_ALL, &text);
}

TrimPositions Ltrim(std::string& text, std::string characters) {
  return TrimStringT(text, characters.c_str(), TRIM_LEADING, &text);
}

TrimPositions Ltrim(std::wstring& text, std::wstring characters) {
  return TrimStringT(text, characters.c_str(), TRIM_LEADING, &text);
}

TrimPositions Rtrim(std::string& text, std::string characters) {
  return TrimStringT(text, characters.c_str(), TRIM_TRAILING, &text);
}

TrimPositions Rtrim(std::wstring& text, std::wstring characters) {
  return TrimStringT(text, characters.c_str(), TRIM_TRAILING, &text);
}

TrimPositions TrimWhitespace(const std::string& input, TrimPositions ends, std::string* output) {
  return TrimStringT(input, " ", ends, output);
}

TrimPositions TrimWhitespace(const std::wstring& input, TrimPositions ends, std::wstring* output) {
  return TrimStringT(input, L" ", ends, output);
}

template <typename S>
void SplitStringT(const S& text, typename S::value_type separator, bool trim, std::vector<S>* parts) {
  std::vector<S> found;
  for (size_t start = 0, end = 0; end != S::npos; start = end + 1) {
    end = text.find(separator, start);
    S& part = found.emplace_back(text, start, end - start);
    if (trim) TrimWhitespace(part, TRIM_ALL, &part);
  }
  if (found.size() == 1 && found.front().empty()) found.clear();
  *parts = std::move(found);
}

template void SplitStringT(const std::string&, char, bool, std::vector<std::string>*);
template void SplitStringT(const std::wstring&, wchar_t, bool, std::vector<std::wstring>*);

void SplitString(const std::string& text, char separator, std::vector<std::string>* parts) {
  SplitStringT(text, separator, true, parts);
}

void SplitString(const std::wstring& text, wchar_t separator, std::vector<std::wstring>* parts) {
  SplitStringT(text, separator, true, parts);
}

int strReplace(std::string& text, const std::string& search, const std::string& replacement) {
  return Replace(text, search, replacement);
}

int strReplace(std::wstring& text, const std::wstring& search, const std::wstring& replacement) {
  return Replace(text, search, replacement);
}

int strReplace(std::string& text, const char* search, const char* replacement) {
  return Replace<std::string>(text, search, replacement);
}

int strReplace(std::wstring& text, const wchar_t* search, const wchar_t* replacement) {
  return Replace<std::wstring>(text, search, replacement);
}

bool IsFinishBySomeText(std::string& text, const std::string& suffix) { return base::EndsWith(text, suffix); }

}  // namespace Utils
