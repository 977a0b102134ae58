#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "palvex/module_scope.h"

#pragma GCC visibility push(default)
PALVEX_BEGIN_SCOPE

// Hosts link against the forms whose parameters lack const; each does what its const twin does.

/// `name` in `folder`, or in the current folder when that is null or empty.
std::string appDataFullPath(const std::string& name, const char* folder);
std::string appDataFullPath(std::string& name, char* folder);
/// The whole file, up to its first zero byte.
std::string readDataFromFile(FILE* file);
/// False for an empty or a short write.
bool writeDataToFile(FILE* file, const unsigned char* data, unsigned long len);

/// Mode 0 appends a record to the SDK's log file; the plug-in has none.
void _NDBGINFO(const std::string& text, int mode);
void _NDBGINFO(std::string& text, int mode);
/// Local time as "MM-DD hh:mm:ss.mmm".
std::string logTime();
int versionNumber();

/// Writes 2 * `len` upper-case digits and a zero byte.
void convertUnCharToStr(char* out, const unsigned char* data, int len);
void convertUnCharToStr(char* out, unsigned char* data, int len);
/// The number of bytes written; stops at the first character that is no digit.
int convertStrToUnChar(const char* hex, unsigned char* out);
int convertStrToUnChar(char* hex, unsigned char* out);

/// To and from the C locale's encoding; empty when that fails.
std::string UnicodeToANSI(const std::wstring& text);
std::wstring ANSIToUnicode(const std::string& text);
/// These three convert nothing and return an empty text.
std::string UnicodeToUTF8(const std::wstring& text);
std::wstring UTF8ToUnicode(const std::string& text);
std::string BytesToLocal(const std::string& text);

void PXReplace(std::string& text, const std::string& pattern, const std::string& replacement);
/// At most 1023 bytes.
std::string trancateString(const std::string& text);
std::string trancateString(std::string& text);

/// Both only copy: stored files are plain text. Free the array with delete[]; `len` includes its zero byte.
char* ProtectData(const char* text, int& len);
std::string UnProtectData(const char* data, unsigned long len);

using HeaderPairs = std::vector<std::pair<std::string, std::string>>;
const HeaderPairs& headerPairs_Post();
/// Content type and bearer token. The first call's token holds for the life of the process: later calls
/// return the same pairs, whatever token they pass.
HeaderPairs headerPairs_Get(const std::string& token);
HeaderPairs headerPairs_Get(std::string& token);
/// libcurl's write callback; `text` points to a std::string.
size_t process_data(void* data, size_t size, size_t count, void* text);

#ifndef PALVEX_PLUGIN
/// The SDK's state file.
std::string GetDataFilePath();

namespace PXUtils {
/// Four bytes, least significant first. Free them with delete[].
unsigned char* intToBytes(int value);
int bytesToInt(const unsigned char* bytes);
int bytesToInt(unsigned char* bytes);
}  // namespace PXUtils
#endif

PALVEX_END_SCOPE
#pragma GCC visibility pop
