/*
 * Builds the copying and headroom forms of encryption on the virtual SealInPlace(), and keeps the
 * key strings. Encrypt() works on a copy, so its output changes only on success.
 */
#include "p2p/p2p_crypto_context.h"

#include <sodium.h>

namespace ipc_p2p::biz {
namespace {

void Wipe(std::string& key) { sodium_memzero(key.data(), key.size()); }

}  // namespace

P2PCryptoContext::~P2PCryptoContext() {
  Wipe(private_key_);
  Wipe(shared_secret_);
}

int P2PCryptoContext::Encrypt(std::string_view plain, std::string* out) const {
  if (!out) return -1;
  std::string sealed(plain);
  const int size = EncryptInPlace(sealed, 0);
  if (size >= 0) *out = std::move(sealed);
  return size;
}

int P2PCryptoContext::EncryptInPlace(std::string& text, size_t headroom) const {
  if (text.empty()) return -1;
  // With a headroom of 4 and a prefix of 24, the plain text moves to offset 28 and its sealed body
  // begins at 4.
  const size_t room = headroom + sealed_prefix_bytes();
  text.insert(0, room, '\0');
  const int size = SealInPlace(text, room);
  if (size < 0) text.erase(0, room);
  return size;
}

std::string P2PCryptoContext::GetEncryptInfoValue(const InfoMap& info, const std::string& key,
                                                  const std::string& fallback) {
  const auto entry = info.find(key);
  return entry == info.end() ? fallback : entry->second;
}

bool P2PCryptoContext::reset_shared_secret(const InfoMap& info) {
  // Zeroed before the assignment, which may release or shorten the old buffer without clearing it.
  Wipe(shared_secret_);
  shared_secret_ = GetEncryptInfoValue(info, kEncryptionSharedSecret, "");
  return !shared_secret_.empty();
}

void P2PCryptoContext::CopyKeyPairFrom(const P2PCryptoContext& other) {
  public_key_ = other.public_key_;
  private_key_ = other.private_key_;
}

}  // namespace ipc_p2p::biz
