#pragma once

#include <string>

#include "http/http_params.h"

namespace Biz {

/// `digest` is one of md5, sha1, sha224, sha256, sha384 and sha512, in any case; for another the outputs stay
/// untouched. Otherwise the caller frees `output`, whatever the result: 0, or -1 on failure.
int HmacEncode(const char* digest, const char* key, unsigned key_length, const char* data,
               unsigned data_length, unsigned char*& output, unsigned& output_length);

}  // namespace Biz

namespace Corlix {

class CorlixHttpBody : public Biz::HttpBodyBase {};
class CorlixRivletHttpBody : public Biz::HttpBodyBase {};

class SignedHeader : public Biz::HttpHeaderBase {
 public:
  /// Parameters that are added to the body afterwards are not covered.
  void AddSignatureParams(const std::string& path, const std::string& method, const Biz::HttpBodyBase& body);
  /// HMAC-SHA256 as Base64; empty when it cannot be computed.
  static std::string GenerateSignature(const std::string& method, const std::string& timestamp,
                                       const std::string& nonce, const std::string& path,
                                       const Biz::HttpBodyBase& body, const std::string& key);
};

/// For the gateway.
class CorlixHttpHeader : public SignedHeader {
 public:
  void AddGeneralParams() override;
};

/// For the log hub.
class CorlixRivletHttpHeader : public SignedHeader {
 public:
  void AddGeneralParams() override;
};

}  // namespace Corlix
