#include "support/sdk_log.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "base/file_util.h"
#include "base/scoped_fd.h"
#include "base/strings.h"
#include "palvex/utilities.h"
#include "support/data_folder.h"
#include "support/private_file.h"

std::mutex global_mt;

namespace {

constexpr off_t kLargestLogBytes = 1 << 20;
constexpr size_t kLongestLineBytes = 4096;

// Guarded by global_mt.
PXVeltrane::EmmSdkDelegate* g_delegate = nullptr;
std::mutex g_file_mutex;

std::mutex g_token_mutex;

// Never destroyed: a host may still call the SDK from its own static destructors.
std::string& TokenInUse() {
  static auto* const token = new std::string;
  return *token;
}

// A value runs from the first `opener` after its name to `closer`, or to the end of a text that was cut
// short.
struct Secret {
  std::string_view name;
  char opener;
  std::string_view closer;
};

constexpr Secret kSecrets[] = {{"<idtoken", '>', "</"},
                               {"<clientuid", '>', "</"},
                               {"\"idtoken\"", '"', "\""},
                               {"\"clientuid\"", '"', "\""},
                               {"\"udid\"", '"', "\""}};

std::string Mask(const std::string& text, const Secret& secret) {
  const std::string lower = base::ToLowerASCII(text);
  std::string masked;
  size_t copied = 0;
  for (size_t name; (name = lower.find(secret.name, copied)) != std::string::npos;) {
    const size_t opener = lower.find(secret.opener, name + secret.name.size());
    if (opener == std::string::npos) break;
    size_t end = lower.find(secret.closer, opener + 1);
    while (end != std::string::npos && secret.opener == '"' && lower[end - 1] == '\\')
      end = lower.find('"', end + 1);
    masked.append(text, copied, opener + 1 - copied).append("***");
    copied = std::min(end, text.size());
  }
  return masked.append(text, copied);
}

// Cut on a character boundary, so that the line stays UTF-8.
std::string CutLine(const std::string& text) {
  if (text.size() <= kLongestLineBytes) return text;
  size_t end = kLongestLineBytes;
  for (int step = 0; step < 3 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++step) --end;
  return text.substr(0, end) + " [cut, " + std::to_string(text.size()) + " bytes in all]";
}

}  // namespace

void SetLogDelegate(PXVeltrane::EmmSdkDelegate* delegate) {
  const std::lock_guard lock(global_mt);
  g_delegate = delegate;
}

void SdkLog(const std::string& whole) try {
  const std::string text = CutLine(whole);
  if (const std::lock_guard lock(global_mt); g_delegate) g_delegate->onSdkLog("[PXVeltraneSDK]" + text);
  _NDBGINFO(text, 0);
} catch (...) {
  // A failing logger must not end the command.
}

void _NDBGINFO(const std::string& text, int mode) {
  if (mode != 0) return;
  const std::string file = InDataFolder("PalvexSDK.log");
  if (file.empty()) return;
  const std::string record = "[" + logTime() + "] " + text + "\r\n";
  bool planted = false;
  {
    const std::lock_guard lock(g_file_mutex);
    const base::ScopedFd log = OpenPrivateFile(file, O_WRONLY | O_APPEND, &planted);
    if (log.is_valid()) {
      struct stat status {};
      if (::fstat(log.get(), &status) == 0 && status.st_size > kLargestLogBytes) {
        static_cast<void>(::ftruncate(log.get(), 0));
      }
      base::WriteFileDescriptor(log.get(), record);
    }
  }
  if (!planted) return;
  if (const std::lock_guard lock(global_mt); g_delegate) {
    g_delegate->onSdkLog("[PXVeltraneSDK]PalvexSDK.log is a link or no file of this user; it is not written");
  }
}

void SetTokenInUse(const std::string& token) {
  const std::lock_guard lock(g_token_mutex);
  TokenInUse() = token;
}

std::string MaskSecrets(const std::string& text) {
  std::string masked = text;
  for (const Secret& secret : kSecrets) masked = Mask(masked, secret);
  const std::lock_guard lock(g_token_mutex);
  return base::ReplaceAll(masked, TokenInUse(), "***");
}
