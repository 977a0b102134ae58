#include "palvex/utilities.h"

#include <charconv>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <filesystem>
#include <mutex>

#include "base/strings.h"

PALVEX_BEGIN_SCOPE

namespace {

template <typename To, typename From, typename Convert>
To ConvertInLocale(const From& text, Convert convert) {
  std::mbstate_t state{};
  auto* source = text.c_str();
  const size_t length = convert(nullptr, &source, 0, &state);
  if (length == static_cast<size_t>(-1)) return {};
  To converted(length, 0);
  convert(converted.data(), &source, length, &state);
  return converted;
}

}  // namespace

std::string appDataFullPath(const std::string& name, const char* folder) {
  if (folder && *folder) return folder + ("/" + name);
  std::error_code error;
  const std::string current = std::filesystem::current_path(error);
  return (error ? "." : current) + "/" + name;
}

std::string readDataFromFile(FILE* file) {
  if (!file) return {};
  std::rewind(file);
  std::string text;
  char block[4096];
  while (const size_t count = std::fread(block, 1, sizeof block, file)) text.append(block, count);
  return UnProtectData(text.data(), text.size());
}

bool writeDataToFile(FILE* file, const unsigned char* data, unsigned long len) {
  if (len == 0) {
    std::puts("write 0 lenght data to file");
    return false;
  }
  const bool written = file && std::fwrite(data, 1, len, file) == len && std::fflush(file) == 0;
  if (!written) std::puts("write failed due to count not match leng");
  return written;
}

std::string logTime() {
  timespec now{};
  std::timespec_get(&now, TIME_UTC);
  std::tm local{};
  ::localtime_r(&now.tv_sec, &local);
  return base::StringPrintf("%02d-%02d %02d:%02d:%02d.%03d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 1'000'000));
}

int versionNumber() { return 1106; }

void convertUnCharToStr(char* out, const unsigned char* data, int len) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), len > 0 ? len : 0);
  std::strcpy(out, base::ToUpperASCII(base::HexEncode(bytes)).c_str());
}

int convertStrToUnChar(const char* hex, unsigned char* out) {
  const char* const end = hex + std::strspn(hex, "0123456789abcdefABCDEF");
  int count = 0;
  while (hex < end) hex = std::from_chars(hex, end - hex < 2 ? end : hex + 2, out[count++], 16).ptr;
  return count;
}

std::string UnicodeToANSI(const std::wstring& text) {
  return ConvertInLocale<std::string>(text, std::wcsrtombs);
}

std::wstring ANSIToUnicode(const std::string& text) {
  return ConvertInLocale<std::wstring>(text, std::mbsrtowcs);
}

std::string UnicodeToUTF8(const std::wstring& /*text*/) { return {}; }

std::wstring UTF8ToUnicode(const std::string& /*text*/) { return {}; }

std::string BytesToLocal(const std::string& text) { return UnicodeToANSI(UTF8ToUnicode(text)); }

void PXReplace(std::string& text, const std::string& pattern, const std::string& replacement) {
  text = base::ReplaceAll(text, pattern, replacement);
}

std::string trancateString(const std::string& text) {
  constexpr size_t kLongest = 1023;
  return text.size() <= kLongest ? text : UnProtectData(text.data(), kLongest);
}

char* ProtectData(const char* text, int& len) {
  len = static_cast<int>(std::strlen(text)) + 1;
  return std::strcpy(new char[len], text);
}

std::string UnProtectData(const char* data, unsigned long len) {
  return len == 0 ? std::string() : std::string(data, ::strnlen(data, len));
}

const HeaderPairs& headerPairs_Post() {
  // The server expects its own name in a request header.
  static const HeaderPairs kHeaders = {{"Accept", "*/*"},
                                       {"Connection", "Keep-Alive"},
                                       {"Server", "Brevan"},
                                       {"Content-Type", "application/octet-stream"}};
  return kHeaders;
}

// Hosts rely on the token of the first call holding for the life of the process; the SDK's own requests
// build their headers for each activation instead.
HeaderPairs headerPairs_Get(const std::string& token) {
  static std::once_flag filled;
  static HeaderPairs* const headers = new HeaderPairs;
  std::call_once(filled, [&] {
    *headers = {{"Content-Type", "application/json; charset=UTF-8"}, {"Authorization", "Bearer " + token}};
  });
  return *headers;
}

size_t process_data(void* data, size_t size, size_t count, void* text) {
  static_cast<std::string*>(text)->append(static_cast<const char*>(data), size * count);
  return size * count;
}

std::string appDataFullPath(std::string& name, char* folder) {
  return appDataFullPath(std::as_const(name), static_cast<const char*>(folder));
}

void _NDBGINFO(std::string& text, int mode) { _NDBGINFO(std::as_const(text), mode); }

void convertUnCharToStr(char* out, unsigned char* data, int len) {
  convertUnCharToStr(out, static_cast<const unsigned char*>(data), len);
}

int convertStrToUnChar(char* hex, unsigned char* out) {
  return convertStrToUnChar(static_cast<const char*>(hex), out);
}

std::string trancateString(std::string& text) { return trancateString(std::as_const(text)); }

HeaderPairs headerPairs_Get(std::string& token) { return headerPairs_Get(std::as_const(token)); }

PALVEX_END_SCOPE
