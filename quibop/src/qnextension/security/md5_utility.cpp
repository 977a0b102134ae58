#include "qnextension/security/md5_utility.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "base/strings.h"

namespace {

bool Digest(std::istream&& input, std::string& md5) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return false;

  std::vector<char> block(64 * 1024);
  while (input) {
    input.read(block.data(), static_cast<std::streamsize>(block.size()));
    if (EVP_DigestUpdate(context.get(), block.data(), static_cast<size_t>(input.gcount())) != 1) return false;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  if (!input.eof() || input.bad() || EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return false;
  md5.assign(digest, digest + length);
  return true;
}

bool ToText(std::string& md5) {
  md5 = base::HexEncode(md5);
  return true;
}

}  // namespace

bool QNUtility_MD5_Hex(const std::string& content, std::string& md5) {
  return Digest(std::istringstream(content), md5);
}

bool QNUtility_MD5_String(const std::string& content, std::string& md5) {
  return QNUtility_MD5_Hex(content, md5) && ToText(md5);
}

bool QNUtility_MD5_File_Hex(const std::string& file, std::string& md5) {
  return Digest(std::ifstream(file, std::ios::binary), md5);
}

bool QNUtility_MD5_File_String(const std::string& file, std::string& md5) {
  return QNUtility_MD5_File_Hex(file, md5) && ToText(md5);
}
