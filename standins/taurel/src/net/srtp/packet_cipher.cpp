#include "net/srtp/packet_cipher.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>

#include <algorithm>

namespace taurel {

AesCounter::AesCounter(const std::uint8_t* key) : context_(EVP_CIPHER_CTX_new()) {
  if (context_ && (EVP_EncryptInit_ex(context_.get(), EVP_aes_128_ecb(), nullptr, key, nullptr) != 1 ||
                   EVP_CIPHER_CTX_set_padding(context_.get(), 0) != 1)) {
    context_.reset();
  }
}

bool AesCounter::Apply(const CounterBlock& counter, std::uint8_t* data, std::size_t size) {
  // Setting a new counter in OpenSSL's counter mode goes through its provider each time, which costs more
  // than the cipher on a short packet; encrypting the counter blocks in one call does not.
  constexpr std::size_t kBlock = 16;
  constexpr std::size_t kBlocksAtOnce = 32;
  std::uint8_t stream[kBlock * kBlocksAtOnce];
  // The low 16 bits of the counter count the packet's blocks; SRTP never lets them wrap.
  std::uint32_t block = std::uint32_t{counter[14]} << 8 | counter[15];
  for (std::size_t done = 0; done < size;) {
    const std::size_t blocks = std::min(kBlocksAtOnce, (size - done + kBlock - 1) / kBlock);
    for (std::size_t i = 0; i < blocks; ++i, ++block) {
      std::uint8_t* const at = stream + kBlock * i;
      std::copy(counter.begin(), counter.end() - 2, at);
      at[14] = static_cast<std::uint8_t>(block >> 8);
      at[15] = static_cast<std::uint8_t>(block);
    }
    int written = 0;
    const int length = static_cast<int>(kBlock * blocks);
    if (EVP_EncryptUpdate(context_.get(), stream, &written, stream, length) != 1 || written != length) {
      return false;
    }
    const std::size_t used = std::min(size - done, kBlock * blocks);
    for (std::size_t i = 0; i < used; ++i) data[done + i] ^= stream[i];
    done += used;
  }
  return true;
}

HmacSha1::HmacSha1(const std::uint8_t* key)
    : sha1_(EVP_MD_fetch(nullptr, OSSL_DIGEST_NAME_SHA1, nullptr)), context_(EVP_MD_CTX_new()) {
  if (!sha1_ || !context_ || EVP_DigestInit_ex2(context_.get(), sha1_.get(), nullptr) != 1) {
    context_.reset();
    return;
  }
  // A key no longer than a block is padded with zeros, then XORed with the two constants of HMAC.
  inner_pad_.fill(0x36);
  outer_pad_.fill(0x5c);
  for (std::size_t i = 0; i < kSrtpAuthKeyBytes; ++i) {
    inner_pad_[i] ^= key[i];
    outer_pad_[i] ^= key[i];
  }
}

bool HmacSha1::Digest(const std::array<std::uint8_t, kBlockBytes>& pad, const std::uint8_t* data,
                      std::size_t size, const std::uint8_t* suffix, std::size_t suffix_size,
                      std::uint8_t* digest) {
  // Starting the same digest again keeps its state in place; copying a keyed state, as OpenSSL's HMAC does,
  // allocates for each packet. Hashing the padded key again is one block of SHA-1.
  unsigned int length = 0;
  return EVP_DigestInit_ex2(context_.get(), nullptr, nullptr) == 1 &&
         EVP_DigestUpdate(context_.get(), pad.data(), pad.size()) == 1 &&
         EVP_DigestUpdate(context_.get(), data, size) == 1 &&
         (suffix_size == 0 || EVP_DigestUpdate(context_.get(), suffix, suffix_size) == 1) &&
         EVP_DigestFinal_ex(context_.get(), digest, &length) == 1 && length == kSha1Bytes;
}

bool HmacSha1::Tag(const std::uint8_t* data, std::size_t size, const std::uint8_t* suffix,
                   std::size_t suffix_size, std::uint8_t* tag) {
  std::uint8_t inner[kSha1Bytes];
  std::uint8_t outer[kSha1Bytes];
  if (!Digest(inner_pad_, data, size, suffix, suffix_size, inner) ||
      !Digest(outer_pad_, inner, sizeof inner, nullptr, 0, outer)) {
    return false;
  }
  std::copy_n(outer, kSrtpTagBytes, tag);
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
