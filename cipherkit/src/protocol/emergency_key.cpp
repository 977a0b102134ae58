// The key that a device and its centre can both derive from the download key, without a message.
#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/centre_flows.h"
#include "cipherkit/protocol/device_flows.h"
#include "protocol/key_wrapping.h"
#include "protocol/slot_key.h"
#include "protocol/wire.h"

using namespace cipherkit;

// The index is a four-byte length followed by the name, and only the name goes into the MAC. With
// a length of 5, bytes 4 to 8 are used. The centre must cut the name in the same way to reach the
// same key.
int CipProcV2_ASDK_GenBakKey(const device_record* device, const uint8_t* index, uint32_t index_len,
                             uint8_t* key16) {
  ByteReader in(index, index_len);
  const Piece name = in.Counted<uint32_t>();
  if (!in.ok()) return 1;
  return CipAlgo_ASDK_MAC(name.data, name.size, device->download_key, key16) == 0 ? 0 : 2;
}

int CipProc_ASDK_GenBakKey(const device_record* device, const uint8_t* index, uint32_t index_len,
                           uint8_t* key16) {
  return CipProcV2_ASDK_GenBakKey(device, index, index_len, key16);
}

int CipProc_AKDC_GenGKwithTK(uint32_t slot, const uint8_t* index, uint32_t index_len,
                             const centre_key_record* tk, centre_key_record* out) {
  ByteReader in(index, index_len);
  const Piece name = in.Counted<uint32_t>();
  if (!in.ok()) return 1;
  if (!OpenSession(slot)) return kV1NoSession;
  const SlotKey download_key(slot, tk->key);
  if (!download_key) return 2;
  Secret<kBlockSize> key;
  // The same MAC as on the device, with the download key imported from tk.
  if (CipAlgo_ASDK_MAC(name.data, name.size, download_key.bytes(), key.bytes) != 0) return 3;
  *out = {};
  out->kind = kKeyKindSession;
  StoreBig<uint16_t>(1, out->version);
  // The raw key stays in the wiped local buffer; the caller's record receives it sealed, with a
  // random check IV.
  return SealKeyRecord(slot, key.bytes, CheckIv::kRandom, *out) ? 0 : 6;
}
