/*
 * Makes and checks SM2 signatures and the certificates built on them, in two versions. Version 1
 * signs the plain digest of the data, while version 2 signs a digest that also binds the signer's
 * id and public key, so both sides must supply the same id. Signing takes its private key from the
 * caller, from a built-in CA key or from the slot. A certificate is filled in locally, signed over
 * its SignedPart and copied to the caller only if signing succeeded. Checking goes the other way:
 * the signature first, then the fields one after another, with a separate code for each.
 */
#include "cipherkit/protocol/certificates.h"

#include "cipherkit/primitives/sm2.h"
#include "primitives/sm2_keys.h"
#include "protocol/slot_key.h"
#include "protocol/wire.h"

using namespace cipherkit;

namespace {

constexpr uint32_t kMaxSignerIdSize = 32;
// Stands for every nonzero slot result, in signing and in checking alike, so a caller of
// VerifySignwithPCI cannot tell a bad signature from a slot that failed.
constexpr int kV1SlotFailure = 12;

struct Digest {
  uint8_t bytes[kDigestSize];
};

// Covers the data alone; no signer id or key enters a version 1 digest.
Digest PlainDigest(const uint8_t* data, uint32_t len) {
  Digest e;
  DigestOf({{data, len}}, e.bytes);
  return e;
}

/// Returns what `use` makes of SM3(Z, message).
template <typename Use>
int WithSignerDigest(Piece message, const ecc_public_key& signer, Piece id, Use use) {
  static constexpr uint8_t kNoId[kIdSize] = {};
  // A null id is replaced, size included, by kIdSize zero bytes. This must come before the size
  // check, because callers pass {nullptr, 0}. An id that is present keeps its size, and 33 bytes
  // are refused.
  if (!id.data) id = {kNoId, kIdSize};
  if (id.size > kMaxSignerIdSize) return kErrBadLength;
  Digest z, e;
  // Z ties the signature to this id and this public key. If the checking side passes another value
  // for either, its digest differs and the signature fails.
  Hash_ID(id.data, id.size, signer.point, sizeof signer.point, kDigestSize, z.bytes);
  DigestOf({{z.bytes, kDigestSize}, message}, e.bytes);
  return use(e.bytes);
}

template <typename Cert>
Cert Unsigned(uint8_t version, uint8_t type, const ecc_public_key& public_key) {
  // Value-initialised, so that a field which no caller sets is signed and sent as zero, not as
  // stack contents.
  Cert cert{};
  cert.type = type;
  cert.version = version;
  // The length field counts what follows the message head, signature included. Callers of the
  // certificate checks must pass this same number as length_field.
  StoreBig<uint16_t>(sizeof cert - sizeof(message_head), cert.length);
  cert.public_key = public_key;
  StoreBig(kSignatureSize, cert.signature_length);
  return cert;
}

// Leaves second_id at zero; a device certificate gets its centre's id there afterwards, a centre
// certificate keeps the zeros.
cert_record UnsignedV2(uint8_t type, const ecc_public_key& public_key, const uint8_t* holder_id) {
  auto cert = Unsigned<cert_record>(2, type, public_key);
  Set(cert.first_id, holder_id);
  cert.kind = kCertKind;
  // Stored big-endian, so the two bytes are 0 and 1.
  StoreBig<uint16_t>(1, cert.key_version);
  return cert;
}

}  // namespace

int GenSignwithoutPCIV2(const uint8_t* message, uint32_t len, const uint8_t* private_key,
                        const ecc_public_key* public_key, const uint8_t* id, uint32_t id_len,
                        uint8_t* signature) {
  return WithSignerDigest({message, len}, *public_key, {id, id_len}, [&](const uint8_t* e) {
    const Outcome outcome = SignDigest(e, private_key, signature);
    // A failed random source keeps its own code, apart from other signing failures.
    if (outcome == Outcome::kDone) return kOk;
    return outcome == Outcome::kNoRandom ? kErrNoRandom : kErrSm2Sign;
  });
}

int VerifySignwithoutPCIV2(const uint8_t* message, uint32_t len, const ecc_public_key* public_key,
                           const uint8_t* id, uint32_t id_len, const uint8_t* signature) {
  return WithSignerDigest({message, len}, *public_key, {id, id_len}, [&](const uint8_t* e) {
    return VerifyDigest(e, *public_key, signature) ? kOk : kErrBadSignature;
  });
}

int GenSignwithPCIV2(uint32_t slot, void* session, const uint8_t* message, uint32_t len,
                     const ecc_public_key* public_key, const uint8_t* id, uint32_t id_len,
                     uint8_t* signature) {
  // The slot signs with its own private key, so public_key serves only to compute Z. It must be
  // the matching public key, or the signature will not verify.
  return WithSignerDigest({message, len}, *public_key, {id, id_len}, [&](const uint8_t* e) {
    return CipAlgo_InternalSign_ECC(slot, session, e, kDigestSize, signature) == 0 ? kOk : kErrSm2Sign;
  });
}

// A check needs nothing of the slot but that it exists.
int VerifySignwithPCIV2(uint32_t slot, void*, const ecc_public_key* public_key, const uint8_t* id,
                        uint32_t id_len, const uint8_t* message, uint32_t len, const uint8_t* signature) {
  if (!OpenSession(slot)) return kErrBadSignature;
  return VerifySignwithoutPCIV2(message, len, public_key, id, id_len, signature);
}

int VerifyCertwithoutPCIV2(const cert_record* cert, uint8_t type, const ecc_public_key* issuer,
                           uint16_t length_field, const uint8_t* first_id, const uint8_t* second_id,
                           uint8_t kind) {
  const Piece body = SignedPart(*cert);
  // The signature comes first, so the fields compared below have already been authenticated.
  // second_id is used twice: as the signer's id here and as the expected field value later. With
  // null, the signature is checked under the zero id that GenAKDCCertwithoutPCIV2 signs with.
  if (const int error =
          VerifySignwithoutPCIV2(body.data, body.size, issuer, second_id, kIdSize, cert->signature)) {
    return error;
  }
  if (cert->type != type) return kErrCertType;
  if (make16_big(cert->length) != length_field) return kErrCertLength;
  if (!Meets(cert->first_id, first_id)) return kErrCertFirstId;
  if (!Meets(cert->second_id, second_id)) return kErrCertSecondId;
  return cert->kind == kind ? kOk : kErrCertKind;
}

int VerifyCertwithPCIV2(uint32_t slot, void*, const cert_record* cert, uint8_t type,
                        const ecc_public_key* issuer, uint16_t length_field, const uint8_t* first_id,
                        const uint8_t* second_id, uint8_t kind) {
  // A slot without a session is reported with the same code as a bad signature.
  if (!OpenSession(slot)) return kErrBadSignature;
  return VerifyCertwithoutPCIV2(cert, type, issuer, length_field, first_id, second_id, kind);
}

int GenASDKDevCertwithPCIV2(uint32_t slot, void* session, const ecc_public_key* public_key,
                            const uint8_t* device_id, const ecc_public_key* centre_sign_key,
                            const uint8_t* centre_id, uint8_t type, cert_record* out) {
  cert_record cert = UnsignedV2(type, *public_key, device_id);
  // The centre is named in the certificate and is also the signer's id below, the pairing that
  // VerifyCertwithoutPCIV2 expects. It has to be in place before signing.
  Set(cert.second_id, centre_id);
  const Piece body = SignedPart(cert);
  const int result = GenSignwithPCIV2(slot, session, body.data, body.size, centre_sign_key, centre_id,
                                      kIdSize, cert.signature);
  // On failure the caller's record is left as it was, so a half-made certificate never gets out.
  if (result == 0) *out = cert;
  return result;
}

int GenAKDCCertwithoutPCIV2(const ecc_public_key* public_key, const uint8_t* centre_id, uint8_t type,
                            cert_record* out) {
  cert_record cert = UnsignedV2(type, *public_key, centre_id);
  const Piece body = SignedPart(cert);
  // Signed with the built-in version 2 CA pair under the null id, which WithSignerDigest turns
  // into zeros.
  const int result = GenSignwithoutPCIV2(body.data, body.size, gCASKV2, &gCAPKV2, nullptr, 0, cert.signature);
  if (result == 0) *out = cert;
  return result;
}

int GenSignwithoutPCI(const uint8_t* data, uint32_t len, const uint8_t* private_key, uint8_t* signature) {
  const Outcome outcome = SignDigest(PlainDigest(data, len).bytes, private_key, signature);
  if (outcome == Outcome::kDone) return 0;
  // The numbers belong to each function: 2 means no random here, but a signature that does not
  // hold in VerifySignwithoutPCI.
  return outcome == Outcome::kNoRandom ? 2 : 3;
}

int VerifySignwithoutPCI(const uint8_t* data, uint32_t len, const ecc_public_key* public_key,
                         const uint8_t* signature) {
  return VerifyDigest(PlainDigest(data, len).bytes, *public_key, signature) ? 0 : 2;
}

int GenSignwithPCI(uint32_t slot, void* session, const uint8_t* data, uint32_t len, uint8_t* signature) {
  const Digest e = PlainDigest(data, len);
  return CipAlgo_InternalSign_ECC(slot, session, e.bytes, kDigestSize, signature) == 0 ? 0 : kV1SlotFailure;
}

int VerifySignwithPCI(uint32_t slot, void* session, const ecc_public_key* public_key, const uint8_t* data,
                      uint32_t len, const uint8_t* signature) {
  const Digest e = PlainDigest(data, len);
  const int result = CipAlgo_ExternalVerify_ECC(slot, session, public_key, e.bytes, kDigestSize, signature);
  return result == 0 ? 0 : kV1SlotFailure;
}

int VerifyCertwithoutPCI(const cert_v1* cert, uint8_t type, uint16_t length_field, const uint8_t* owner_id) {
  const Piece body = SignedPart(*cert);
  // The issuer is fixed to the built-in version 1 CA key. The codes follow the order of the
  // checks: 1 signature, 2 type, 3 length, 4 owner.
  if (VerifySignwithoutPCI(body.data, body.size, &gCAPK, cert->signature) != 0) return 1;
  if (cert->type != type) return 2;
  if (make16_big(cert->length) != length_field) return 3;
  return Meets(cert->owner_id, owner_id) ? 0 : 4;
}

int VerifyCertwithPCI(uint32_t slot, void*, const cert_v1* cert, uint8_t type, uint16_t length_field,
                      const uint8_t* owner_id) {
  // A missing session gives 1, the same as a bad signature.
  return OpenSession(slot) ? VerifyCertwithoutPCI(cert, type, length_field, owner_id) : 1;
}

int GenCert(const ecc_public_key* public_key, const uint8_t* owner_id, uint8_t type, cert_v1* out) {
  auto cert = Unsigned<cert_v1>(1, type, *public_key);
  Set(cert.owner_id, owner_id);
  const Piece body = SignedPart(cert);
  const int result = GenSignwithoutPCI(body.data, body.size, gCASK, cert.signature);
  if (result == 0) *out = cert;
  return result;
}
