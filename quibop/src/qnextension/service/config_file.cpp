#include "qnextension/service/config_file.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "base/base64.h"
#include "base/file_util.h"
#include "qnextension/log/log_service.h"

namespace qnextension {
namespace {

constexpr char kConfig[] = "config.json";
constexpr size_t kBlockSize = 16;

std::nullopt_t Refuse(const std::string& reason) {
  Log("extension service impl - find extensions failed, becuase of %s", reason);
  return std::nullopt;
}

std::string Decrypt(std::string bytes, const std::string& key) {
  if (bytes.size() % kBlockSize != 0 || bytes.size() > INT_MAX) return {};
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
  auto* const data = reinterpret_cast<unsigned char*>(bytes.data());
  int length = 0;
  if (!context ||
      !EVP_DecryptInit_ex(context.get(), EVP_aes_256_ecb(), nullptr,
                          reinterpret_cast<const unsigned char*>(key.data()), nullptr) ||
      !EVP_CIPHER_CTX_set_padding(context.get(), 0) ||
      !EVP_DecryptUpdate(context.get(), data, &length, data, static_cast<int>(bytes.size()))) {
    return {};
  }
  // Lenient on purpose: deployed files are padded in more than one way, some with zeros.
  const size_t padding = data[bytes.size() - 1];
  if (padding <= kBlockSize) bytes.resize(bytes.size() - padding);
  return bytes;
}

}  // namespace

std::optional<Json> ReadConfigFile(const base::FilePath& directory, const std::string& key) {
  const base::FilePath file = directory.Append(kConfig);
  if (!base::PathExists(file)) return Refuse("config.json is not exist");
  std::string text;
  if (!base::ReadFileToString(file, &text)) return Refuse("load config.json failed");

  if (!key.empty()) {
    std::string ciphertext;
    base::Base64Decode(text, &ciphertext);
    if (ciphertext.empty()) return Refuse("base64 decode encrypted configs failed");
    text = Decrypt(std::move(ciphertext), key);
    if (text.empty()) return Refuse("decrypt config.json failed");
    text.resize(std::min(text.find('\0'), text.size()));
  }

  try {
    return Json::parse(text);
  } catch (const Json::exception& error) {
    // The parser goes on to quote the input, which may be an access key.
    const std::string message = error.what();
    return Refuse("read config.json failed, " + message.substr(0, message.find("; last read")));
  }
}

}  // namespace qnextension
