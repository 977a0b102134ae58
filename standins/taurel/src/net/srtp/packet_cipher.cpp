#include "net/srtp/packet_cipher.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>

#include <algorithm>

namespace taurel {

AesCounter::AesCounter(const std::uint8_t* key) : context_(EVP_CIPHER_CTX_new()) {
  if (context_ && EVP_EncryptInit_ex(context_.get(), EVP_aes_128_ctr(), nullptr, key, nullptr) != 1) {
    context_.reset();
  }
}

bool AesCounter::Apply(const CounterBlock& counter, std::uint8_t* data, std::size_t size) {
  if (size == 0) return true;
  // Counter mode never needs EVP_EncryptFinal_ex: it holds nothing back.
  int written = 0;
  return EVP_EncryptInit_ex(context_.get(), nullptr, nullptr, nullptr, counter.data()) == 1 &&
         EVP_EncryptUpdate(context_.get(), data, &written, data, static_cast<int>(size)) == 1 &&
         static_cast<std::size_t>(written) == size;
}

HmacSha1::HmacSha1(const std::uint8_t* key) {
  const Owned<EVP_MAC, EVP_MAC_free> hmac(EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr));
  if (!hmac) return;
  context_.reset(EVP_MAC_CTX_new(hmac.get()));
  char digest[] = OSSL_DIGEST_NAME_SHA1;
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                               OSSL_PARAM_construct_end()};
  if (context_ && EVP_MAC_init(context_.get(), key, kSrtpAuthKeyBytes, params) != 1) context_.reset();
}

bool HmacSha1::Tag(const std::uint8_t* data, std::size_t size, const std::uint8_t* suffix,
                   std::size_t suffix_size, std::uint8_t* tag) {
  std::uint8_t full[EVP_MAX_MD_SIZE];
  std::size_t full_size = 0;
  // A null key starts again from the key given at first, without hashing it anew.
  if (EVP_MAC_init(context_.get(), nullptr, 0, nullptr) != 1 ||
      EVP_MAC_update(context_.get(), data, size) != 1 ||
      (suffix_size && EVP_MAC_update(context_.get(), suffix, suffix_size) != 1) ||
      EVP_MAC_final(context_.get(), full, &full_size, sizeof full) != 1 || full_size < kSrtpTagBytes) {
    return false;
  }
  std::copy_n(full, kSrtpTagBytes, tag);
  return true;
}

bool HmacSha1::Verify(const std::uint8_t* data, std::size_t size, const std::uint8_t* suffix,
                      std::size_t suffix_size, const std::uint8_t* tag) {
  std::uint8_t expected[kSrtpTagBytes];
  return Tag(data, size, suffix, suffix_size, expected) && CRYPTO_memcmp(expected, tag, kSrtpTagBytes) == 0;
}

PacketCipher::PacketCipher(const SessionKeys& keys)
    : cipher_(keys.cipher_key.data()), mac_(keys.auth_key.data()), salt_(keys.salt) {}

bool PacketCipher::Crypt(std::uint32_t ssrc, std::uint64_t index, std::uint8_t* data, std::size_t size) {
  // The salt fills the top 112 bits; the SSRC is XORed in at bit 64 and the index at bit 16.
  CounterBlock counter{};
  std::copy(salt_.begin(), salt_.end(), counter.begin());
  for (int i = 0; i < 4; ++i) counter[4 + i] ^= static_cast<std::uint8_t>(ssrc >> 8 * (3 - i));
  for (int i = 0; i < 6; ++i) counter[8 + i] ^= static_cast<std::uint8_t>(index >> 8 * (5 - i));
  return cipher_.Apply(counter, data, size);
}

}  // namespace taurel
