#include "p2p/crypto/chacha20_poly1305.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

#include "p2p/crypto/sodium_support.h"

namespace ipc_p2p::crypto {
namespace {

static_assert(kAeadKeyBytes == crypto_aead_chacha20poly1305_ietf_KEYBYTES &&
              kAeadNonceBytes == crypto_aead_chacha20poly1305_ietf_NPUBBYTES &&
              kAeadTagBytes == crypto_aead_chacha20poly1305_ietf_ABYTES);

// OpenSSL's vector code is two to three times faster on a large body, but its set-up costs more
// than libsodium takes for a whole small one.
constexpr size_t kOpenSslFromBytes = 1024;
// Plain text is produced this much at a time, so that it is written to memory only once, by the
// copy into its string.
constexpr size_t kOpenChunkBytes = 32 << 10;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct CipherDeleter {
  void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};

const EVP_CIPHER* Cipher() {
  static const std::unique_ptr<EVP_CIPHER, CipherDeleter> cipher(
      EVP_CIPHER_fetch(nullptr, "ChaCha20-Poly1305", nullptr));
  return cipher.get();
}

/// One for each thread, so that no lock is taken for each packet.
EVP_CIPHER_CTX* ThreadContext() {
  thread_local const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
  return context.get();
}

bool SealWithOpenSsl(unsigned char* text, size_t size, unsigned char* tag, const unsigned char* nonce,
                     const unsigned char* key) {
  EVP_CIPHER_CTX* const context = ThreadContext();
  int written = 0;
  int final_written = 0;
  return context && Cipher() && EVP_EncryptInit_ex2(context, Cipher(), key, nonce, nullptr) == 1 &&
         EVP_EncryptUpdate(context, text, &written, text, static_cast<int>(size)) == 1 &&
         EVP_EncryptFinal_ex(context, text + written, &final_written) == 1 &&
         EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, kAeadTagBytes, tag) == 1;
}

bool OpenWithOpenSsl(std::string_view cipher, const unsigned char* tag, const unsigned char* nonce,
                     const unsigned char* key, std::string& out) {
  EVP_CIPHER_CTX* const context = ThreadContext();
  if (!context || !Cipher() || EVP_DecryptInit_ex2(context, Cipher(), key, nonce, nullptr) != 1) return false;
  unsigned char plain[kOpenChunkBytes];
  for (size_t start = 0; start < cipher.size(); start += kOpenChunkBytes) {
    const std::string_view piece = cipher.substr(start, kOpenChunkBytes);
    int written = 0;
    if (EVP_DecryptUpdate(context, plain, &written, Bytes(piece), static_cast<int>(piece.size())) != 1) {
      return false;
    }
    out.append(reinterpret_cast<const char*>(plain), written);
  }
  // The tag is only read, whatever the constness of OpenSSL's parameter.
  int final_written = 0;
  return EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, kAeadTagBytes,
                             const_cast<unsigned char*>(tag)) == 1 &&
         EVP_DecryptFinal_ex(context, plain, &final_written) == 1 && final_written == 0;
}

}  // namespace

bool DrawNonce(unsigned char* nonce) {
  // OpenSSL's generator runs in the process; libsodium's asks the kernel each time, a system
  // call in every packet.
  return RAND_bytes(nonce, kAeadNonceBytes) == 1;
}

bool SealAead(unsigned char* text, size_t size, unsigned char* tag, const unsigned char* nonce,
              const unsigned char* key) {
  if (size > INT_MAX) return false;
  if (size >= kOpenSslFromBytes) return SealWithOpenSsl(text, size, tag, nonce, key);
  return crypto_aead_chacha20poly1305_ietf_encrypt_detached(text, tag, nullptr, text, size, nullptr, 0,
                                                            nullptr, nonce, key) == 0;
}

bool OpenAead(std::string_view sealed, const unsigned char* nonce, const unsigned char* key,
              std::string& out) {
  if (sealed.size() < kAeadTagBytes || sealed.size() > INT_MAX) return false;
  const std::string_view cipher = sealed.substr(0, sealed.size() - kAeadTagBytes);
  const unsigned char* const tag = Bytes(sealed) + cipher.size();
  if (cipher.size() >= kOpenSslFromBytes) return OpenWithOpenSsl(cipher, tag, nonce, key, out);

  const size_t start = out.size();
  out.resize(start + cipher.size());
  return crypto_aead_chacha20poly1305_ietf_decrypt_detached(MutableBytes(out) + start, nullptr, Bytes(cipher),
                                                            cipher.size(), tag, nullptr, 0, nonce, key) == 0;
}

}  // namespace ipc_p2p::crypto
