#include "p2p/crypto/simple_crypto.h"

#include "p2p/crypto/sodium_support.h"
#include "p2p/p2p_shell_service.h"

namespace ipc_p2p::crypto {
namespace {

void ApplyKeyStream(const std::string& key_text, std::string& data) {
  EnsureSodium();
  unsigned char key[crypto_hash_sha256_BYTES];
  unsigned char nonce[crypto_hash_sha512_BYTES];  // XSalsa20 reads the first 24
  crypto_hash_sha256(key, Bytes(key_text), key_text.size());
  crypto_hash_sha512(nonce, Bytes(key_text), key_text.size());
  crypto_stream_xsalsa20_xor(MutableBytes(data), Bytes(data), data.size(), nonce, key);
}

}  // namespace

bool SimpleEncrpt(const std::string& key, const std::string& plain, std::string* out) {
  if (!out) return false;
  std::string data = plain;
  ApplyKeyStream(key, data);
  return biz::P2PShellService::GetInstance()->Base64Encode(data, out);
}

bool SimpleDecrypt(const std::string& key, const std::string& encoded, std::string* out) {
  if (!out || !biz::P2PShellService::GetInstance()->Base64Decode(encoded, out)) return false;
  ApplyKeyStream(key, *out);
  return true;
}

}  // namespace ipc_p2p::crypto
