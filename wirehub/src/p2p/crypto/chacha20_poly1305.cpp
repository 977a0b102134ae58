#include "p2p/crypto/chacha20_poly1305.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <memory>
#include <thread>

#include "p2p/crypto/sodium_support.h"

namespace ipc_p2p::crypto {
namespace {

static_assert(kAeadKeyBytes == crypto_aead_chacha20poly1305_ietf_KEYBYTES &&
              kAeadNonceBytes == crypto_aead_chacha20poly1305_ietf_NPUBBYTES &&
              kAeadTagBytes == crypto_aead_chacha20poly1305_ietf_ABYTES);

// OpenSSL's vector code is two to three times faster on a large body, but its set-up costs more
// than libsodium takes for a whole small one.
constexpr size_t kOpenSslFromBytes = 1024;
// A large body is sealed and opened this much at a time, so that each piece is still in the cache
// for whoever looks at it before or after.
constexpr size_t kPieceBytes = 64 << 10;

// OpenSSL frees its state at exit, while the loop threads may still be sealing; from then on
// libsodium, which keeps none, does all.
std::atomic<int> openssl_users{0};
std::atomic<bool> exiting{false};

void WaitOutOpenSslUsers() {
  exiting = true;
  while (openssl_users != 0) std::this_thread::yield();
}

/// Fetched once and never freed, as the exit may come at any time.
const EVP_CIPHER* Cipher() {
  static const EVP_CIPHER* const cipher = [] {
    // Registers OpenSSL's clean-up unless that is done (no option would return at once), so that
    // ours comes later and runs before it.
    OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS, nullptr);
    std::atexit(WaitOutOpenSslUsers);
    return EVP_CIPHER_fetch(nullptr, "ChaCha20-Poly1305", nullptr);
  }();
  return cipher;
}

/// Holds off OpenSSL's clean-up while it lives; false when that has begun.
class OpenSslUse {
 public:
  OpenSslUse() : usable_(Cipher() != nullptr) {
    ++openssl_users;
    usable_ = usable_ && !exiting;
  }
  ~OpenSslUse() { --openssl_users; }
  OpenSslUse(const OpenSslUse&) = delete;
  OpenSslUse& operator=(const OpenSslUse&) = delete;

  explicit operator bool() const { return usable_; }

 private:
  bool usable_;
};

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* context) const {
    if (const OpenSslUse use; use) EVP_CIPHER_CTX_free(context);
  }
};

/// One for each thread, so that no lock is taken for each packet.
EVP_CIPHER_CTX* ThreadContext() {
  thread_local const std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
  return context.get();
}

bool SealWithOpenSsl(unsigned char* text, size_t size, unsigned char* tag, const unsigned char* nonce,
                     const unsigned char* key, const CipherPieces& sealed) {
  EVP_CIPHER_CTX* const context = ThreadContext();
  if (!context || EVP_EncryptInit_ex2(context, Cipher(), key, nonce, nullptr) != 1) return false;
  for (size_t start = 0; start < size; start += kPieceBytes) {
    unsigned char* const piece = text + start;
    const size_t piece_size = std::min(kPieceBytes, size - start);
    int written = 0;
    if (EVP_EncryptUpdate(context, piece, &written, piece, static_cast<int>(piece_size)) != 1 ||
        static_cast<size_t>(written) != piece_size) {
      return false;
    }
    if (sealed) sealed({reinterpret_cast<const char*>(piece), piece_size});
  }
  int final_written = 0;
  return EVP_EncryptFinal_ex(context, text + size, &final_written) == 1 &&
         EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_GET_TAG, kAeadTagBytes, tag) == 1;
}

bool OpenWithOpenSsl(std::string_view cipher, const unsigned char* tag, const unsigned char* nonce,
                     const unsigned char* key, unsigned char* plain, const CipherPieces& opening) {
  EVP_CIPHER_CTX* const context = ThreadContext();
  if (!context || EVP_DecryptInit_ex2(context, Cipher(), key, nonce, nullptr) != 1) return false;
  for (size_t start = 0; start < cipher.size(); start += kPieceBytes) {
    const std::string_view piece = cipher.substr(start, kPieceBytes);
    if (opening) opening(piece);
    int written = 0;
    if (EVP_DecryptUpdate(context, plain + start, &written, Bytes(piece), static_cast<int>(piece.size())) !=
            1 ||
        static_cast<size_t>(written) != piece.size()) {
      return false;
    }
  }
  // The tag is only read, whatever the constness of OpenSSL's parameter.
  int final_written = 0;
  return EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, kAeadTagBytes,
                             const_cast<unsigned char*>(tag)) == 1 &&
         EVP_DecryptFinal_ex(context, plain + cipher.size(), &final_written) == 1;
}

}  // namespace

bool SealAead(unsigned char* text, size_t size, unsigned char* tag, const unsigned char* nonce,
              const unsigned char* key, const CipherPieces& sealed) {
  if (size > INT_MAX) return false;
  if (size >= kOpenSslFromBytes) {
    if (const OpenSslUse use; use) return SealWithOpenSsl(text, size, tag, nonce, key, sealed);
  }
  if (crypto_aead_chacha20poly1305_ietf_encrypt_detached(text, tag, nullptr, text, size, nullptr, 0, nullptr,
                                                         nonce, key) != 0) {
    return false;
  }
  if (sealed) sealed({reinterpret_cast<const char*>(text), size});
  return true;
}

bool OpenAead(std::string_view sealed, const unsigned char* nonce, const unsigned char* key, std::string& out,
              const CipherPieces& opening) {
  if (sealed.size() < kAeadTagBytes || sealed.size() > INT_MAX) return false;
  const std::string_view cipher = sealed.substr(0, sealed.size() - kAeadTagBytes);
  const unsigned char* const tag = Bytes(sealed) + cipher.size();
  const size_t start = out.size();
  out.resize(start + cipher.size());
  unsigned char* const plain = MutableBytes(out) + start;
  if (cipher.size() >= kOpenSslFromBytes) {
    if (const OpenSslUse use; use) return OpenWithOpenSsl(cipher, tag, nonce, key, plain, opening);
  }
  if (opening) opening(cipher);
  return crypto_aead_chacha20poly1305_ietf_decrypt_detached(plain, nullptr, Bytes(cipher), cipher.size(), tag,
                                                            nullptr, 0, nonce, key) == 0;
}

}  // namespace ipc_p2p::crypto
