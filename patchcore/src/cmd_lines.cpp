#include "patchcore/cmd_lines.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>

#include "base/utf.h"
#include "patchcore/utils.h"

namespace {

std::wstring Widen(const char* argument) {
  const size_t length = std::mbstowcs(nullptr, argument, 0);
  if (length == static_cast<size_t>(-1)) return base::UTF8ToWide(argument);
  std::wstring wide(length, L'\0');
  std::mbstowcs(wide.data(), argument, length);
  return wide;
}

// The position of the next switch, or the end of the text. The value starts after a delimiter, never at 0.
size_t FindValueEnd(const std::wstring& text, size_t start, wchar_t switch_char) {
  if (start < text.size() && text[start] == switch_char) return start;
  wchar_t open_quote = 0;
  for (size_t i = start; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (open_quote) {
      if (c == open_quote) open_quote = 0;
    } else if (c == L'\'' || c == L'"') {
      open_quote = c;
    } else if (c == switch_char && text[i - 1] == L' ') {
      return i;
    }
  }
  return text.size();
}

}  // namespace

CCmdLines::CCmdLines(const std::wstring& command_line, wchar_t switch_char) {
  SetCmdLines(command_line, switch_char);
}

CCmdLines::CCmdLines(int argc, char** argv, wchar_t switch_char) {
  std::setlocale(LC_ALL, "");
  // Unquoted on purpose: os::ExecuteProcess splits a quoted value at its blanks, and this joins it again.
  std::wstring joined;
  for (int i = 1; i < argc; ++i) {
    if (*argv[i]) joined += Widen(argv[i]) + L' ';
  }
  SetCmdLines(joined, switch_char);
}

CCmdLines::~CCmdLines() = default;

void CCmdLines::SetCmdLines(const std::wstring& command_line, wchar_t switch_char) {
  command_line_ = command_line;
  const std::wstring& text = command_line_;
  for (size_t name = text.find(switch_char); name < text.size();) {
    const size_t name_end = std::min(text.find_first_of(L": ", name), text.size());
    const size_t value_start = std::min(text.find_first_not_of(L' ', name_end + 1), text.size());
    const size_t value_end = FindValueEnd(text, value_start, switch_char);

    std::wstring value = text.substr(value_start, value_end - value_start);
    for (const wchar_t* wrapping : {L" ", L"'", L"\""}) Utils::Trim(value, wrapping);
    switches_[text.substr(name, name_end - name)] = std::move(value);
    name = value_end;
  }
}

bool CCmdLines::HasSwitch(const wchar_t* name) const { return switches_.count(name) != 0; }

std::wstring CCmdLines::GetSwitchValue(const wchar_t* name) const {
  const auto found = switches_.find(name);
  return found == switches_.end() ? std::wstring() : found->second;
}
