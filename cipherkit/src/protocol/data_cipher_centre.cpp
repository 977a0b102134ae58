// The version-2 ciphertext on the centre: the device's routines, on keys imported from KEK form.
#include "cipherkit/protocol/data_cipher.h"
#include "protocol/key_head_formats.h"
#include "protocol/slot_key.h"

using namespace cipherkit;

namespace {

using Key = const uint8_t*;

// Imports the data key first and the MAC key inside its step, so both raw keys are at hand
// together when the step runs. The keys have the same type, so swapping them compiles; the order
// is data key, then MAC key, here and in the step's parameters.
template <typename Step>
int WithBothKeys(uint32_t slot, Key data_key, Key mac_key, Step step) {
  return WithSlotKey(slot, data_key, [&](Key raw_data_key) {
    return WithSlotKey(slot, mac_key, [&](Key raw_mac_key) { return step(raw_data_key, raw_mac_key); });
  });
}

}  // namespace

// Once the key is imported it is already raw, so the device routine gets kKeyModeRaw and a null
// device record. Its result goes back unchanged.
int CipProcV2_AKDC_ComInfoEnc(uint32_t slot, uint8_t mode, const uint8_t* plain, uint32_t plain_len,
                              const uint8_t* wrapping_key, uint8_t key_kind, const uint8_t* key_version,
                              const uint8_t* index, uint32_t index_len, uint8_t* out, uint32_t* out_len) {
  // The centre's signature has no sequence argument, so four zero bytes fill that place in the
  // shared routine.
  const uint8_t no_sequence[4] = {};
  return WithSlotKey(slot, wrapping_key, [&](Key key) {
    return CipProcV2_ASDK_ComInfoEnc(nullptr, mode, plain, plain_len, kKeyModeRaw, key, key_kind, key_version,
                                     index, index_len, no_sequence, out, out_len);
  });
}

// The key is imported before the input is measured, so a slot or key error is reported ahead of a
// bad length.
int CipProcV2_AKDC_ComInfoDec(uint32_t slot, const uint8_t* cipher, uint32_t cipher_len,
                              const uint8_t* wrapping_key, uint8_t* out, uint32_t* out_len) {
  return WithSlotKey(slot, wrapping_key, [&](Key key) -> int {
    const auto head_size = MeasureCwk(cipher, cipher_len);
    // Lengths are settled here, before the device routine runs, because its kErrBadLength is given
    // another meaning below. What follows the measured head must hold at least a data head and a
    // tail; one byte less ends here.
    if (!head_size || cipher_len - *head_size < kDataHeadSize + kCipherTailSize) return kErrBadLength;
    const int result = CipProcV2_ASDK_ComInfoDec(nullptr, cipher, cipher_len, kKeyModeRaw, key, out, out_len);
    // Only a broken block grid is left, which a centre knows as altered data.
    return result == kErrBadLength ? kErrDigestMismatch : result;
  });
}

// This step uses no key, so the slot goes unused and the IV, hash and head come straight from the
// device routine.
int CipProcV2_AKDC_ComInfoEncStart(uint32_t, uint8_t mode, uint8_t* iv, uint8_t* out, uint32_t* out_len,
                                   cip_hash_state* hash) {
  return CipProcV2_ASDK_ComInfoEncStart(mode, iv, out, out_len, hash);
}

int CipProcV2_AKDC_ComInfoEncMid(uint32_t slot, uint8_t mode, uint8_t* iv, cip_hash_state* hash,
                                 const uint8_t* data_key, const uint8_t* in, uint32_t len, uint8_t* out) {
  // Only whole blocks are taken, and this is tested before the key is imported. With 16-byte
  // blocks, 40 bytes are refused because 8 are left over; the caller passes 32 here and keeps 8
  // for the End call.
  if (len % kBlockSize != 0) return kErrBadLength;
  return WithSlotKey(slot, data_key, [&](Key key) {
    return CipProcV2_ASDK_ComInfoEncMid(mode, iv, hash, key, in, len, out);
  });
}

int CipProcV2_AKDC_ComInfoEncEnd(uint32_t slot, uint8_t mode, uint8_t* iv, cip_hash_state* hash,
                                 const uint8_t* data_key, const uint8_t* mac_key, const uint8_t* in,
                                 uint32_t len, uint8_t* out, uint32_t* out_len) {
  return WithBothKeys(slot, data_key, mac_key, [&](Key key, Key sealing_key) {
    return CipProcV2_ASDK_ComInfoEncEnd(mode, iv, hash, key, sealing_key, in, len, out, out_len);
  });
}

// The device's kErrWrongField becomes kErrWrongHeadTag for centre callers, and other results pass
// through.
int CipProcV2_AKDC_ComInfoDecStart(uint32_t, const uint8_t* data_head, uint32_t remaining, uint8_t* iv,
                                   cip_hash_state* hash, uint8_t* mode) {
  const int result = CipProcV2_ASDK_ComInfoDecStart(data_head, remaining, iv, hash, mode);
  return result == kErrWrongField ? kErrWrongHeadTag : result;
}

// The key is imported anew on each call. What links the calls is the caller's iv and hash, which
// must be handed on from Start to End.
int CipProcV2_AKDC_ComInfoDecMid(uint32_t slot, uint8_t mode, uint8_t* iv, cip_hash_state* hash,
                                 const uint8_t* data_key, const uint8_t* in, uint32_t len, uint8_t* out) {
  return WithSlotKey(slot, data_key, [&](Key key) {
    return CipProcV2_ASDK_ComInfoDecMid(mode, iv, hash, key, in, len, out);
  });
}

int CipProcV2_AKDC_ComInfoDecEnd(uint32_t slot, uint8_t mode, uint8_t* iv, cip_hash_state* hash,
                                 const uint8_t* data_key, const uint8_t* mac_key, const uint8_t* tail,
                                 uint32_t tail_len, uint8_t* out, uint32_t* out_len) {
  return WithBothKeys(slot, data_key, mac_key, [&](Key key, Key sealing_key) {
    return CipProcV2_ASDK_ComInfoDecEnd(mode, iv, hash, key, sealing_key, tail, tail_len, out, out_len);
  });
}

// The IV is const here, so the place in the stream comes from offset, which the caller moves
// forward itself. The hash is still carried from call to call.
int CipProcV2_AKDC_CTREncWithOffsetMid(uint32_t slot, const uint8_t* data_iv, uint32_t offset,
                                       cip_hash_state* hash, const uint8_t* data_key, const uint8_t* in,
                                       uint32_t len, uint8_t* out) {
  return WithSlotKey(slot, data_key, [&](Key key) {
    return CipProcV2_ASDK_CTREncWithOffsetMid(data_iv, offset, hash, key, in, len, out);
  });
}

int CipProcV2_AKDC_CTRDecWithOffsetMid(uint32_t slot, const uint8_t* data_iv, uint32_t offset,
                                       cip_hash_state* hash, const uint8_t* data_key, const uint8_t* in,
                                       uint32_t len, uint8_t* out) {
  return WithSlotKey(slot, data_key, [&](Key key) {
    return CipProcV2_ASDK_CTRDecWithOffsetMid(data_iv, offset, hash, key, in, len, out);
  });
}
