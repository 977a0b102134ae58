#pragma once

#include <map>
#include <string>

#pragma GCC visibility push(default)

/// The switches of a command line, such as `-dir:/opt/x -title two words -quiet`.
///
/// A name ends at a colon or a blank. Its value runs to the next blank that is followed by the switch
/// character outside quotes; blanks and quotes at its ends are dropped.
class CCmdLines {
 public:
  CCmdLines(const std::wstring& command_line, wchar_t switch_char);
  /// Joins the arguments unquoted and parses that. Sets the process's locale from the environment.
  CCmdLines(int argc, char** argv, wchar_t switch_char);
  ~CCmdLines();

  /// Adds to the switches that are already known; a repeated one is overwritten.
  void SetCmdLines(const std::wstring& command_line, wchar_t switch_char);

  /// Names include the switch character and are case-sensitive.
  bool HasSwitch(const wchar_t* name) const;
  std::wstring GetSwitchValue(const wchar_t* name) const;

 private:
  std::wstring command_line_;
  std::map<std::wstring, std::wstring> switches_;
};

#pragma GCC visibility pop
