/*
 * Derives the session keys of one direction, three for RTP and three for RTCP, from one master key
 * and salt. Each row of kDerivations gives a label that changes the counter block, and the AES key
 * stream from there becomes that row's key. The result is complete or absent.
 */
#include "net/srtp/key_derivation.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <cstdint>

namespace taurel {
namespace {

struct Derivation {
  std::uint8_t label;
  // A function, since the target arrays lie in different members of DirectionKeys.
  std::uint8_t* (*field)(DirectionKeys&);
  std::size_t size;
};

constexpr Derivation kDerivations[] = {
    {0, [](DirectionKeys& keys) { return keys.rtp.cipher_key.data(); }, kSrtpCipherKeyBytes},
    {1, [](DirectionKeys& keys) { return keys.rtp.auth_key.data(); }, kSrtpAuthKeyBytes},
    {2, [](DirectionKeys& keys) { return keys.rtp.salt.data(); }, kSrtpSaltBytes},
    {3, [](DirectionKeys& keys) { return keys.rtcp.cipher_key.data(); }, kSrtpCipherKeyBytes},
    {4, [](DirectionKeys& keys) { return keys.rtcp.auth_key.data(); }, kSrtpAuthKeyBytes},
    {5, [](DirectionKeys& keys) { return keys.rtcp.salt.data(); }, kSrtpSaltBytes},
};

// The label's byte of the key identifier lies under this byte of the salt; the packet index, zero here, below
// it.
constexpr std::size_t kLabelByte = 7;

}  // namespace

std::optional<DirectionKeys> DeriveSessionKeys(const Bytes& master) {
  if (master.size() != kSrtpCipherKeyBytes + kSrtpSaltBytes) return std::nullopt;
  AesCounter prf(master.data());
  if (!prf.ok()) return std::nullopt;
  DirectionKeys keys;
  for (const Derivation& derivation : kDerivations) {
    CounterBlock counter{};
    // The bytes after the salt stay zero, where the block counter starts.
    std::copy_n(master.begin() + kSrtpCipherKeyBytes, kSrtpSaltBytes, counter.begin());
    // With label 4, a salt byte of 0xA0 becomes 0xA4; label 0 leaves the salt as it is.
    counter[kLabelByte] ^= derivation.label;
    std::uint8_t* out = derivation.field(keys);
    // Encrypting zeros yields the bare key stream.
    std::fill_n(out, derivation.size, 0);
    if (!prf.Apply(counter, out, derivation.size)) {
      // Wipes the keys derived so far; a plain memset before the return could be optimised away.
      OPENSSL_cleanse(&keys, sizeof keys);
      return std::nullopt;
    }
  }
  return keys;
}

}  // namespace taurel
