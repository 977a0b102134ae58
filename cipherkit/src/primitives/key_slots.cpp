// The slots, their handles and the symmetric operations.
#include <cstdio>

#include "cipherkit/primitives/algorithms.h"
#include "primitives/bytes.h"
#include "primitives/slot_access.h"

using namespace cipherkit;

inner_key_slot gInnerSpace[kSlotCount];

namespace {

constexpr uint8_t kTaken = 0xFF;
constexpr size_t kHandleCount = sizeof(inner_key_slot::handle_busy);

int SlotStatus(uint32_t slot) { return KeysOf(slot) ? 0 : kSlotRefused; }

bool Usable(uint32_t slot, const uint8_t* handle) { return KeysOf(slot) && handle; }

int RunCipher(decltype(BlockAlgo_CBCEnc)* cbc, decltype(BlockAlgo_ECBEnc)* ecb, uint8_t algorithm,
              const uint8_t* key, const uint8_t* iv, const uint8_t* in, uint32_t len, uint8_t* out) {
  if (algorithm == kSlotEcb) return ecb(in, len, key, out);
  if (algorithm != kSlotCbc) return kSlotRefused;
  Block chain;
  Set(chain, iv);
  return cbc(in, len, chain, key, out, 0);
}

}  // namespace

int MallocHandle(uint32_t slot, uint8_t** handle) {
  if (!handle) return 2;
  if (!KeysOf(slot)) return 1;
  inner_key_slot& space = gInnerSpace[slot];
  for (size_t i = 0; i < kHandleCount; ++i) {
    if (space.handle_busy[i]) continue;
    space.handle_busy[i] = kTaken;
    *handle = space.handles[i];
    return 0;
  }
  return 1;
}

int freeHandle(uint32_t slot, uint8_t* handle) {
  if (!handle) return 1;
  if (!KeysOf(slot)) return 2;
  inner_key_slot& space = gInnerSpace[slot];
  for (size_t i = 0; i < kHandleCount; ++i) {
    if (handle != space.handles[i]) continue;
    space.handle_busy[i] = 0;
    explicit_bzero(space.handles[i], sizeof space.handles[i]);
    return 0;
  }
  return 3;
}

int CipAlgo_DestroyKey(uint32_t slot, void*, uint8_t** handle) {
  return freeHandle(slot, handle ? *handle : nullptr);
}

int CipAlgoTest_InitRes(uint32_t slot) {
  slot_key_part* keys = KeysOf(slot);
  if (!keys) return 1;
  gInnerSpace[slot] = {};
  if (GetRand(sizeof keys->kek, keys->kek) != 0) return 1;
  if (GenSKPK(keys->sign_private_key, &keys->sign_public_key) != 0) return 2;
  return GenSKPK(keys->encrypt_private_key, &keys->encrypt_public_key) != 0 ? 3 : 0;
}

int CipAlgoTest_CloseRes(uint32_t slot) { return SlotStatus(slot); }
int CipAlgo_MallocSH(uint32_t slot, void**) { return SlotStatus(slot); }
int CipAlgo_FreeSH(uint32_t slot, void*) { return SlotStatus(slot); }

int CipAlgoTest_GenID(uint32_t slot, const uint8_t* id4) {
  if (slot_key_part* keys = KeysOf(slot)) Set(keys->device_id, id4);
  return SlotStatus(slot);
}

void CipAlgo_AKDCReadKey(uint32_t slot, slot_key_part* out) {
  if (const slot_key_part* keys = KeysOf(slot)) *out = *keys;
}

int CipAlgo_AKDCWriteKey(uint32_t slot, void*, const slot_key_part* in) {
  if (!in) return kSlotRefused;
  if (slot_key_part* keys = KeysOf(slot)) *keys = *in;
  return SlotStatus(slot);
}

int CipAlgo_GenerateRandom(uint32_t slot, void*, uint32_t len, uint8_t* out) {
  return KeysOf(slot) ? GetRand(len, out) : kSlotRefused;
}

int CipAlgo_GenerateKeyWithKEK(uint32_t slot, void*, uint8_t* kek_form, uint8_t** handle) {
  return MakeHandle(slot, handle, kSlotRefused, [&](const slot_key_part& keys, uint8_t* key) {
    if (const int error = GetRand(kBlockSize, key)) return error;
    return BlockAlgo_ECBEnc(key, kBlockSize, keys.kek, kek_form);
  });
}

int CipAlgo_ImportKeyWithKEK(uint32_t slot, void*, const uint8_t* kek_form, uint8_t** handle) {
  if (const int code = MallocHandle(slot, handle)) {
    std::printf("MALLOC HANDLE RET = %d\n", code);
    return kSlotRefused;
  }
  return BlockAlgo_ECBDec(kek_form, kBlockSize, KeysOf(slot)->kek, *handle);
}

int CipAlgo_ImportKeyWithKEK_EX(uint32_t slot, void*, const uint8_t* wrapping_key, const uint8_t* wrapped,
                                uint8_t** handle) {
  if (MallocHandle(slot, handle) != 0) return kSlotRefused;
  return BlockAlgo_ECBDec(wrapped, kBlockSize, wrapping_key, *handle);
}

int CipAlgo_ImportKey(uint32_t slot, void*, const uint8_t* key, uint8_t** handle) {
  if (MallocHandle(slot, handle) != 0) return kSlotRefused;
  std::copy_n(key, kBlockSize, *handle);
  return 0;
}

int CipAlgo_SessionKeyEncrypt(uint32_t slot, void*, const uint8_t* key, uint8_t* kek_form) {
  if (!Usable(slot, key)) return kSlotRefused;
  return BlockAlgo_ECBEnc(key, kBlockSize, KeysOf(slot)->kek, kek_form);
}

int CipAlgo_ExchangeKeyEncrypt(uint32_t slot, void*, const uint8_t* other_key, const uint8_t* kek_form,
                               uint8_t* out) {
  if (!Usable(slot, other_key)) return kSlotRefused;
  Secret<kBlockSize> key;
  BlockAlgo_ECBDec(kek_form, kBlockSize, KeysOf(slot)->kek, key.bytes);
  return BlockAlgo_ECBEnc(key.bytes, kBlockSize, other_key, out);
}

int CipAlgo_Encrypt(uint32_t slot, uint8_t algorithm, void*, const uint8_t* handle, const uint8_t* iv,
                    const uint8_t* in, uint32_t len, uint8_t* out) {
  if (!Usable(slot, handle)) return kSlotRefused;
  return RunCipher(BlockAlgo_CBCEnc, BlockAlgo_ECBEnc, algorithm, handle, iv, in, len, out);
}

int CipAlgo_Decrypt(uint32_t slot, uint8_t algorithm, void*, const uint8_t* handle, const uint8_t* iv,
                    const uint8_t* in, uint32_t len, uint8_t* out) {
  if (!Usable(slot, handle)) return kSlotRefused;
  return RunCipher(BlockAlgo_CBCDec, BlockAlgo_ECBDec, algorithm, handle, iv, in, len, out);
}

int CipAlgo_CalculateMAC(uint32_t slot, void*, const uint8_t* handle, const uint8_t* in, uint32_t len,
                         uint8_t* mac16) {
  return Usable(slot, handle) ? CipAlgo_ASDK_MAC(in, len, handle, mac16) : kSlotRefused;
}

int CipAlgo_AKDC_CTREncWithoutOffset(uint32_t slot, void*, const uint8_t* in, uint32_t len, uint8_t* counter,
                                     const uint8_t* handle, uint8_t* out) {
  if (!Usable(slot, handle)) return kSlotRefused;
  return CipAlgo_ASDK_CTREncWithoutOffset(in, len, counter, handle, out);
}

int CipAlgo_AKDC_CTRDecWithoutOffset(uint32_t slot, void* session, const uint8_t* in, uint32_t len,
                                     uint8_t* counter, const uint8_t* handle, uint8_t* out) {
  return CipAlgo_AKDC_CTREncWithoutOffset(slot, session, in, len, counter, handle, out);
}

int CipAlgo_AKDC_CTREncWithOffset(uint32_t slot, void*, const uint8_t* in, uint32_t len,
                                  const uint8_t* counter, uint32_t offset, const uint8_t* handle,
                                  uint8_t* out) {
  if (!Usable(slot, handle)) return kSlotRefused;
  return CipAlgo_ASDK_CTREncWithOffset(in, len, counter, offset, handle, out);
}

int CipAlgo_AKDC_CTRDecWithOffset(uint32_t slot, void* session, const uint8_t* in, uint32_t len,
                                  const uint8_t* counter, uint32_t offset, const uint8_t* handle,
                                  uint8_t* out) {
  return CipAlgo_AKDC_CTREncWithOffset(slot, session, in, len, counter, offset, handle, out);
}
