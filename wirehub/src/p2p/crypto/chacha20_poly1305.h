#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ipc_p2p::crypto {

constexpr size_t kAeadKeyBytes = 32;
constexpr size_t kAeadNonceBytes = 12;
constexpr size_t kAeadTagBytes = 16;

/// Sees the pieces of a ciphertext in order, each while it is still in the cache.
using CipherPieces = std::function<void(std::string_view)>;

/// ChaCha20-Poly1305 as in RFC 8439, without associated data. Seals `size` bytes where they lie and
/// writes the tag to `tag`; `sealed` sees them once they are sealed. Any thread.
bool SealAead(unsigned char* text, size_t size, unsigned char* tag, const unsigned char* nonce,
              const unsigned char* key, const CipherPieces& sealed);

/// Opens ciphertext followed by its tag and appends the plain text to `out`, which holds an
/// unspecified part of it when the tag does not match; `opening` sees the ciphertext just before
/// it is opened. Any thread.
bool OpenAead(std::string_view sealed, const unsigned char* nonce, const unsigned char* key, std::string& out,
              const CipherPieces& opening);

}  // namespace ipc_p2p::crypto
