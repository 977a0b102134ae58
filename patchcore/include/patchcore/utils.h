#pragma once

#include <string>
#include <vector>

#pragma GCC visibility push(default)

// GCC does not carry the pragma over to the instances of a function template, so those repeat it.

/// Narrow strings hold UTF-8. Only U+0020 counts as white space.
namespace Utils {

enum TrimPositions { TRIM_NONE = 0, TRIM_LEADING = 1, TRIM_TRAILING = 2, TRIM_ALL = 3 };

/// For std::string and std::wstring. `output` may be the input. Like every trim, returns the ends it trimmed.
template <typename S>
__attribute__((visibility("default"))) TrimPositions TrimStringT(const S& input,
                                                                 const typename S::value_type* characters,
                                                                 TrimPositions ends, S* output);
TrimPositions Trim(std::string& text, std::string characters);
TrimPositions Trim(std::wstring& text, std::wstring characters);
TrimPositions Ltrim(std::string& text, std::string characters);
TrimPositions Ltrim(std::wstring& text, std::wstring characters);
TrimPositions Rtrim(std::string& text, std::string characters);
TrimPositions Rtrim(std::wstring& text, std::wstring characters);
TrimPositions TrimWhitespace(const std::string& input, TrimPositions ends, std::string* output);
TrimPositions TrimWhitespace(const std::wstring& input, TrimPositions ends, std::wstring* output);

/// For std::string and std::wstring. Empty parts are kept, except a sole one.
template <typename S>
__attribute__((visibility("default"))) void SplitStringT(const S& text, typename S::value_type separator,
                                                         bool trim, std::vector<S>* parts);
/// Trims each part.
void SplitString(const std::string& text, char separator, std::vector<std::string>* parts);
void SplitString(const std::wstring& text, wchar_t separator, std::vector<std::wstring>* parts);

/// The number of replacements. Inserted text is not searched; an empty `search` changes nothing.
int strReplace(std::string& text, const std::string& search, const std::string& replacement);
int strReplace(std::wstring& text, const std::wstring& search, const std::wstring& replacement);
int strReplace(std::string& text, const char* search, const char* replacement);
int strReplace(std::wstring& text, const wchar_t* search, const wchar_t* replacement);
bool IsFinishBySomeText(std::string& text, const std::string& suffix);

unsigned char ToHex(unsigned char value);
/// Letters go on to 35; anything that is no letter or digit gives 0.
unsigned char FromHex(unsigned char digit);
/// Reads at most eight digits after an optional "0x".
unsigned int HexStringToInt(const char* text);

/// Form encoding: a blank is "+". These and the conversions below stop at a zero character.
std::string UrlEncode(const char* text);
std::string UrlEncode(const std::string& text);
/// Does not reject bad digits.
std::string UrlDecode(const char* text);
std::string UrlDecode(const std::string& text);

std::string UnicodeToUTF8(const wchar_t* text);
std::string UnicodeToUTF8(const std::wstring& text);
std::wstring UTF8ToUnicode(const char* text);
std::wstring UTF8ToUnicode(const std::string& text);
/// On this platform "GBK" means UTF-8.
std::string UnicodeToGBK(const wchar_t* text);
std::string UnicodeToGBK(const std::wstring& text);
std::wstring GBKToUnicode(const char* text);
std::wstring GBKToUnicode(const std::string& text);
std::string GBKToUTF8(const char* text);
std::string GBKToUTF8(const std::string& text);
/// The only one that accepts null.
std::string UTF8ToGBK(const char* text);
std::string UTF8ToGBK(const std::string& text);

/// Convert the whole string; throw std::range_error for what is not valid Unicode.
std::string ws2s(const std::wstring& text);
std::wstring s2ws(const std::string& text);

/// True only when every byte reached the file.
bool WriteFileText(const char* path, const char* data, int length);
/// At most `max_length` bytes, cut at the first zero byte.
std::string ReadFileText(const char* path, int max_length);

/// These four, and `GetAppUserDataPath`, need a QCoreApplication. The two folders end in "/".
std::string GetAppFullPath();
std::string GetAppPath();
std::string GetModulePath();
std::string GetAppProcessName();
/// $XDG_DATA_HOME, else "$HOME/.local/share".
std::string GetUserAppDataPath();
/// That folder and the program's name without underscores at its ends.
std::string GetAppUserDataPath();

/// Debian's name for this processor, such as "arm64".
std::string GetPackagePlatformName();
std::string GetPackageServerAddress();

/// Uniform and not negative.
int Rand();
/// True for the given percentage of calls, in steps of 0.01.
bool IsHitGaiLv(float percentage);

}  // namespace Utils

#pragma GCC visibility pop
