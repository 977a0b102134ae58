/*
 * Draws random scalars from the system and wraps SM2 signing, encryption and key agreement around
 * them, for the raw-key calls and the `cipherkit` functions alike. A scalar comes from GetRand
 * through DrawScalar, which signing, sealing and key generation share. Sealing and opening go
 * through the PCICardEcc pair, which translate between the record with its separate fields and the
 * one run of bytes that EccEncrypt and EccDecrypt work on. Nothing is kept between calls.
 */
#include "primitives/sm2_keys.h"

#include <sys/random.h>

#include <cerrno>

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/primitives/sm2.h"
#include "primitives/digest.h"
#include "primitives/sm2/curve.h"

namespace cipherkit {
namespace {

constexpr uint32_t kIdSize = 4;
constexpr uint32_t kEnvelopeCapacity = sizeof(ecc_cipher_record::c2);

/// Uniform in 1..N-2; N-1 could not sign, as a signature divides by 1 + d.
bool DrawScalar(uint8_t* scalar) {
  // Draws again instead of reducing modulo N, which would make the small numbers likelier. The
  // loop ends without a scalar only when GetRand fails.
  while (GetRand(kScalarSize, scalar) == 0) {
    const Wiped<sm2::ecc_num> number(sm2::LoadNumber(scalar));
    // The sum with 1 is zero modulo N for N-1 alone, so this is the test that drops that value.
    if (sm2::IsScalar(number) && !sm2::IsZero(sm2::modadd(number, {1}))) return true;
  }
  return false;
}

// Exactly kIdSize bytes of the id are hashed, so a shorter id must be padded by the caller.
void IdentityDigest(const Party& party, uint8_t* z) {
  Hash_ID(party.id, kIdSize, party.public_key.point, sm2::kPointSize, kDigestSize, z);
}

}  // namespace

Outcome SignDigest(const uint8_t* digest, const uint8_t* private_key, uint8_t* signature) {
  // Each signature needs a fresh k: two made with the same one would give away the private key.
  Secret<kScalarSize> k;
  if (!DrawScalar(k.bytes)) return Outcome::kNoRandom;
  uint32_t size;
  const int result =
      EccSign(digest, kDigestSize, k.bytes, kScalarSize, private_key, kScalarSize, signature, &size);
  return result == 0 ? Outcome::kDone : Outcome::kFailed;
}

bool VerifyDigest(const uint8_t* digest, const ecc_public_key& key, const uint8_t* signature) {
  return EccVerify(digest, kDigestSize, key.point, sm2::kPointSize, signature, kSignatureSize) == 0;
}

Outcome SealEnvelope(const uint8_t* plain, uint32_t size, const ecc_public_key& recipient,
                     ecc_cipher_record& envelope) {
  Secret<kScalarSize> k;
  if (!DrawScalar(k.bytes)) return Outcome::kNoRandom;
  const int result = PCICardEccEnc(plain, size, k.bytes, &recipient, &envelope);
  return result == 0 ? Outcome::kDone : Outcome::kFailed;
}

bool OpenEnvelope(const ecc_cipher_record& envelope, const uint8_t* private_key, uint8_t* plain,
                  uint32_t size) {
  // The length is compared before anything is decrypted, so `plain` needs room for no more than
  // `size` bytes. `size` is a local copy, and what PCICardEccDec does to it stays here.
  return envelope.length == size && PCICardEccDec(&envelope, private_key, plain, &size) == 0;
}

bool AgreeKey(Role own_role, const Party& own, const uint8_t* private_key,
              const uint8_t* temporary_private_key, const Party& peer, uint8_t* key16) {
  key_agreement_info info;
  StoreBig(kBlockSize, info.key_length);
  // The digests go in by role, not by own and peer, so that both sides build the same bytes and
  // derive the same key.
  IdentityDigest(own_role == Role::kInitiator ? own : peer, info.initiator_z);
  IdentityDigest(own_role == Role::kInitiator ? peer : own, info.responder_z);
  constexpr uint32_t kPoint = sm2::kPointSize;
  uint32_t size;
  return EccKeyReceive(peer.temporary_key.point, kPoint, peer.public_key.point, kPoint,
                       own.temporary_key.point, kPoint, temporary_private_key, kScalarSize,
                       own.public_key.point, kPoint, private_key, kScalarSize, BytesOf(info), sizeof info,
                       key16, &size) == 0;
}

}  // namespace cipherkit

using namespace cipherkit;

// Returns 0 once all `len` bytes are filled, at once for a length of 0. After -1 the buffer may be
// partly filled.
int GetRand(uint32_t len, uint8_t* out) {
  while (len > 0) {
    const ssize_t got = getrandom(out, len, 0);
    // A signal that interrupts the wait is no failure, so the call is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return -1;
    // getrandom may deliver fewer bytes than asked for, so the loop goes on with the rest.
    out += got;
    len -= got;
  }
  return 0;
}

// Returns -1 when there is no randomness, else the result of EccMakeKey. The private key is
// already written by then, so a failure does not leave it untouched.
int GenSKPK(uint8_t* private_key, ecc_public_key* public_key) {
  if (!DrawScalar(private_key)) return -1;
  public_key->bits = 256;
  uint32_t size;
  return EccMakeKey(private_key, kScalarSize, public_key->point, &size, 0);
}

// Returns 1 for a message longer than c2 holds and 2 when the encryption fails; the record is
// written only on success.
int PCICardEccEnc(const uint8_t* plain, uint32_t len, const uint8_t* k, const ecc_public_key* public_key,
                  ecc_cipher_record* record) {
  if (len > kEnvelopeCapacity) return 1;
  // Room for the longest message; zeroed, as a shorter one leaves the end unfilled.
  uint8_t cipher[sizeof(ecc_cipher_record) - sizeof(le_word)] = {};
  uint32_t size;
  if (EccEncrypt(plain, len, k, kScalarSize, public_key->point, sm2::kPointSize, cipher, &size)) {
    return 2;
  }
  record->length = len;
  Set(record->c1, cipher);
  Set(record->c2, cipher + sm2::kPointSize);
  // The digest follows the message directly, so its place moves with the length: for 16 bytes it
  // starts at kPointSize + 16.
  Set(record->c3, cipher + sm2::kPointSize + len);
  return 0;
}

int PCICardEccDec(const ecc_cipher_record* record, const uint8_t* private_key, uint8_t* plain,
                  uint32_t* plain_len) {
  const uint32_t len = record->length;
  // Must come before the copies, as the length in the record decides how much is read from c2 and
  // written to `cipher`.
  if (len > kEnvelopeCapacity) return -1;
  uint8_t cipher[sizeof(ecc_cipher_record)];
  uint8_t* end = std::copy_n(record->c1, sm2::kPointSize, cipher);
  // Only the used part of c2 is taken, which closes the gap before c3 and restores the order that
  // PCICardEccEnc took apart.
  end = std::copy_n(record->c2, len, end);
  end = std::copy_n(record->c3, kDigestSize, end);
  return EccDecrypt(cipher, end - cipher, private_key, kScalarSize, plain, plain_len);
}

int CipAlgo_GenerateKeyWithECCwithoutPCI(const uint8_t* own_id, const uint8_t* peer_id,
                                         const ecc_public_key* peer_public,
                                         const ecc_public_key* peer_temporary,
                                         const uint8_t* own_temporary_private,
                                         const ecc_public_key* own_temporary, const uint8_t* own_private,
                                         const ecc_public_key* own_public, uint8_t* key16) {
  // The caller is taken as the initiator, so a peer using AgreeKey must take the responder's role.
  // Any failure becomes 3.
  const bool agreed = AgreeKey(Role::kInitiator, {own_id, *own_public, *own_temporary}, own_private,
                               own_temporary_private, {peer_id, *peer_public, *peer_temporary}, key16);
  return agreed ? 0 : 3;
}
