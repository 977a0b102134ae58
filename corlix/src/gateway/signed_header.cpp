#include "gateway/signed_header.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdlib>
#include <memory>

#include "base/base64.h"
#include "base/strings.h"
#include "corlix/client.h"
#include "corlix/host_proxies.h"
#include "http/exit_guard.h"
#include "util/system_info.h"
#include "util/time_helper.h"

namespace Biz {

int HmacEncode(const char* digest, const char* key, unsigned key_length, const char* data,
               unsigned data_length, unsigned char*& output, unsigned& output_length) {
  constexpr std::pair<const char*, const EVP_MD* (*)()> kDigests[] = {
      {"md5", EVP_md5},       {"sha1", EVP_sha1},     {"sha224", EVP_sha224},
      {"sha256", EVP_sha256}, {"sha384", EVP_sha384}, {"sha512", EVP_sha512},
  };
  for (const auto& [name, algorithm] : kDigests) {
    if (!base::EqualsIgnoreCaseASCII(digest, name)) continue;
    output = static_cast<unsigned char*>(std::malloc(EVP_MAX_MD_SIZE));
    const ExitGuard guard;
    // To OpenSSL a null key means "the key used before", not the empty key.
    const bool done = output && guard.admitted() &&
                      HMAC(algorithm(), key ? key : "", static_cast<int>(key_length),
                           reinterpret_cast<const unsigned char*>(data), data_length, output, &output_length);
    return done ? 0 : -1;
  }
  return -1;
}

}  // namespace Biz

namespace Corlix {

void SignedHeader::AddSignatureParams(const std::string& path, const std::string& method,
                                      const Biz::HttpBodyBase& body) {
  Biz::AppContextHostProxy& host = *Biz::AppContextHostProxy::GetInstance();
  const std::string timestamp = Biz::TimeHelper::GetUTCTimeString();
  const std::string nonce = Biz::TimeHelper::GetNonce();
  AddParam("accessKey", host.GetCorlixAccessKey());
  AddParam("algorithm", "HmacSHA256");
  AddParam("timestamp", timestamp);
  AddParam("nonce", nonce);
  AddParam("signature", GenerateSignature(method, timestamp, nonce, path, body, host.GetCorlixSecretKey()));
}

std::string SignedHeader::GenerateSignature(const std::string& method, const std::string& timestamp,
                                            const std::string& nonce, const std::string& path,
                                            const Biz::HttpBodyBase& body, const std::string& key) {
  std::string text = base::JoinStrings({method, timestamp, nonce, path}, "\n");
  if (!body.Get().empty()) text += '\n' + body.GetSerializeStr();
  unsigned char* mac = nullptr;
  unsigned length = 0;
  const int result = Biz::HmacEncode("sha256", key.data(), key.size(), text.data(), text.size(), mac, length);
  const std::unique_ptr<unsigned char, decltype(&std::free)> owner(mac, &std::free);
  return result == 0 ? base::Base64Encode({reinterpret_cast<const char*>(mac), length}) : std::string();
}

void CorlixHttpHeader::AddGeneralParams() {
  AddParam("Content-Type", "application/json");
  AddParam("Accept", "application/json");
  AddParam("clientDeviceType", Biz::GetClientDeviceType());
  AddParam("clientDeviceOSVersion", Biz::GetClientDeviceOSVersion());
  AddParam("clientDeviceModel", Biz::GetClientDeviceModel());
  AddParam("clientTerminalType", Biz::GetClientTerminalType());
  AddParam("clientAppVersion", Biz::GetClientAppVersion());
  AddParam("buildVersion", Biz::GetClientBuildVersion());
}

void CorlixRivletHttpHeader::AddGeneralParams() {
  AddParam("Content-Type", "application/json");
  AddParam("Accept", "application/json");
  AddParam("appId", Biz::GetClientPackageName());
  AddParam("appVersion", Biz::GetClientAppVersion());
  AddParam("buildVersion", Biz::GetClientBuildVersion());
  AddParam("projectVersion", Biz::GetClientProjectVersion());
  // The doubled separators, and the nonce for a time zone, are what the log hub is used to.
  AddParam("systemVersion: ", Biz::GetOSVersion());
  AddParam("systemType", Biz::GetSysType());
  AddParam("clientIp", Biz::GetLocalIPAddress());
  AddParam("timeZone: ", Biz::TimeHelper::GetNonce());
}

}  // namespace Corlix
