/*
 * Makes and checks two proofs over a digest-sized value: a block closed by a MAC under a shared
 * key, and a record signed with a certificate's key. Device and centre calls share the same
 * helpers and differ in where the key, ids or certificate come from. A device reads them from its
 * own record, while the centre gets them as arguments and imports the MAC key through its slot.
 * The checks go from length to fields to cryptography, so a wrong field is reported without the
 * MAC or signature being computed.
 */
#include "cipherkit/protocol/data_proofs.h"

#include "cipherkit/protocol/certificates.h"
#include "primitives/sm2_keys.h"
#include "protocol/slot_key.h"
#include "protocol/wire.h"

using namespace cipherkit;

namespace {

constexpr uint8_t kRmacTag[] = {'M', 'A', 'C', 2};
constexpr uint8_t kRSignTag[] = {'E', '2', 'S', 2};

/// Followed by its MAC.
struct RmacBody {
  uint8_t tag[sizeof kRmacTag];
  uint8_t centre_id[kIdSize];
  uint8_t device_id[kIdSize];
  uint8_t value[kDigestSize];
};
static_assert(sizeof(RmacBody) + kMacSize == kRmacSize);

// The signature closes the record. Signing and checking both take the signed length from
// SignedPart, so a change of layout here affects both sides alike.
struct rsign_record {
  uint8_t tag[sizeof kRSignTag];
  uint8_t signer_id[kIdSize];
  uint8_t key_version[2];
  uint8_t cert_type;
  uint8_t zero;
  uint8_t value[kDigestSize];
  uint8_t signature_length[4];
  uint8_t signature[kSignatureSize];
};
// The record is written and read in place as raw bytes, so its size must match the wire size
// exactly.
static_assert(sizeof(rsign_record) == kRSignSize);

// The centre has no `device_id`: it writes zero and reads anything.

int WriteRmac(const uint8_t* key, const uint8_t* centre_id, const uint8_t* device_id, const uint8_t* value,
              uint8_t* out, uint32_t* out_len) {
  ByteWriter writer(out);
  auto& body = writer.Add<RmacBody>();
  Set(body.tag, kRmacTag);
  Set(body.centre_id, centre_id);
  if (device_id) Set(body.device_id, device_id);
  Set(body.value, value);
  // Comes last, because the MAC covers the fields already written.
  writer.PutMac(key);
  *out_len = writer.size();
  return 0;
}

int CheckRmac(const uint8_t* key, const uint8_t* centre_id, const uint8_t* device_id, const uint8_t* value,
              Piece block) {
  // Must come first, since the view below reads a full body from the block.
  if (block.size != kRmacSize) return kErrBadLength;
  const auto& body = View<RmacBody>(block.data);
  // Meets takes the null device_id that centre calls pass and then accepts whatever id the block
  // holds. The other fields must be equal.
  if (!Same(body.centre_id, centre_id) || !Meets(body.device_id, device_id) || !Same(body.tag, kRmacTag) ||
      !Same(body.value, value)) {
    return kErrWrongField;
  }
  return EndsWithMac(block.data, block.size, key) ? kOk : kErrMacMismatch;
}

// The expected signer id, type and public key all come from the certificate, so a record that
// names another signer fails before its signature is verified.
int CheckRSign(const cert_record& signer, const uint8_t* value, Piece rsign) {
  if (rsign.size != kRSignSize) return kErrBadLength;
  const auto& record = View<rsign_record>(rsign.data);
  if (!Same(record.tag, kRSignTag) || !Same(record.value, value) ||
      !Same(record.signer_id, signer.first_id) || record.cert_type != signer.type) {
    return kErrWrongField;
  }
  // The verifier's own code is returned as it is, with 0 for a good signature.
  return VerifySignwithoutPCIV2(rsign.data, SignedPart(record).size, &signer.public_key, signer.first_id,
                                kIdSize, record.signature);
}

}  // namespace

int CipProcV2_ASDK_GenRmac(const device_record* device, const uint8_t* value, uint8_t* out,
                           uint32_t* out_len) {
  return WriteRmac(device->rmac_key, device->centre_id, device->device_id, value, out, out_len);
}

int CipProcV2_ASDK_VerifyRmac(const device_record* device, const uint8_t* value, const uint8_t* block,
                              uint32_t block_len) {
  return CheckRmac(device->rmac_key, device->centre_id, device->device_id, value, {block, block_len});
}

// The null passed to WriteRmac is the device id, which the centre's block leaves out.
int CipProcV2_AKDC_GenRmac(uint32_t slot, const uint8_t* id, const uint8_t* rmac_key, const uint8_t* value,
                           uint8_t* out, uint32_t* out_len) {
  return WithSlotKey(slot, rmac_key,
                     [&](const uint8_t* key) { return WriteRmac(key, id, nullptr, value, out, out_len); });
}

int CipProcV2_AKDC_VerifyRmac(uint32_t slot, const uint8_t* id, const uint8_t* rmac_key, const uint8_t* value,
                              const uint8_t* block, uint32_t block_len) {
  return WithSlotKey(slot, rmac_key, [&](const uint8_t* key) {
    return CheckRmac(key, id, nullptr, value, {block, block_len});
  });
}

int CipProcV2_AKDC_GenRSign(uint32_t slot, const cert_record* signer, const uint8_t* value, uint8_t* out,
                            uint32_t* out_len) {
  if (!OpenSession(slot)) return kErrSlotSession;
  // The centre signs only with its signing certificate, although its check below also accepts a
  // device's.
  if (signer->type != kCertCentreSign) return kErrWrongField;
  auto& record = Blank<rsign_record>(out);
  Set(record.tag, kRSignTag);
  Set(record.signer_id, signer->first_id);
  Set(record.key_version, signer->key_version);
  record.cert_type = signer->type;
  Set(record.value, value);
  StoreBig(kSignatureSize, record.signature_length);
  // Signs the bytes already in out, so the fields above must be complete by now; a later change to
  // a signed field would break the signature.
  const int result = GenSignwithPCIV2(slot, nullptr, out, SignedPart(record).size, &signer->public_key,
                                      signer->first_id, kIdSize, record.signature);
  // out_len is set only on success, but by then out has been written in either case.
  if (result == 0) *out_len = sizeof record;
  return result;
}

// The only signer a device accepts is the centre whose certificate it has stored.
int CipProcV2_ASDK_VerifyRSign(const device_record* device, const uint8_t* value, const uint8_t* rsign,
                               uint32_t rsign_len) {
  return CheckRSign(device->centre_sign_cert, value, {rsign, rsign_len});
}

int CipProcV2_AKDC_VerifyRSign(uint32_t slot, const cert_record* signer, const uint8_t* value,
                               const uint8_t* rsign, uint32_t rsign_len) {
  if (!OpenSession(slot)) return kErrSlotSession;
  // CheckRSign tests the length too. Testing it here as well makes a bad length win over a wrong
  // certificate type.
  if (rsign_len != kRSignSize) return kErrBadLength;
  if (signer->type != kCertCentreSign && signer->type != kCertDeviceSign) return kErrWrongField;
  return CheckRSign(*signer, value, {rsign, rsign_len});
}
