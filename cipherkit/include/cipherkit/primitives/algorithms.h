// The primitives as the protocol uses them, with raw keys: 16 bytes for SM4, 32 for an SM2 private
// key. Everything here is re-entrant; 0 is success.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"
#include "cipherkit/primitives/sm2_records.h"

CIPHERKIT_BEGIN_EXPORTS

/// Writes 4 characters for every 3 bytes begun and a NUL; returns the count without the NUL.
int base64_encode(const uint8_t* in, int len, char* text);
/// Skips CR, LF and spaces. Writes at most 3 bytes for every 4 characters and returns the count,
/// or -1 at a character outside the alphabet.
int base64_decode(const char* text, uint8_t* out);
/// One hexadecimal digit of type, the index in upper-case hexadecimal, a NUL: 2 * `len` + 2 bytes,
/// which is the result.
int filename_encode(uint32_t key_type, const uint8_t* index, uint32_t len, char* name);

/// `out` may be `a` or `b`.
void CipXOR(const uint8_t* a, const uint8_t* b, uint32_t len, uint8_t* out);

/// These four give -1 for a length that is not whole blocks.
int BlockAlgo_ECBEnc(const uint8_t* in, uint32_t len, const uint8_t* key, uint8_t* out);
int BlockAlgo_ECBDec(const uint8_t* in, uint32_t len, const uint8_t* key, uint8_t* out);
int BlockAlgo_CBCEnc(const uint8_t* in, uint32_t len, uint8_t* iv, const uint8_t* key, uint8_t* out,
                     uint32_t update_iv);
int BlockAlgo_CBCDec(const uint8_t* in, uint32_t len, uint8_t* iv, const uint8_t* key, uint8_t* out,
                     uint32_t update_iv);
int BlockAlgo_MAC(const uint8_t* in, uint32_t len, const uint8_t* key, uint8_t* mac16);

/// Adds to a 128-bit big-endian counter.
void AddCTRIV(uint8_t* counter, uint32_t n);
/// Counter mode over whole blocks (else 1); leaves `counter` at the next block.
int CipAlgo_ASDK_CTREncWithoutOffset(const uint8_t* in, uint32_t len, uint8_t* counter, const uint8_t* key,
                                     uint8_t* out);
int CipAlgo_ASDK_CTRDecWithoutOffset(const uint8_t* in, uint32_t len, uint8_t* counter, const uint8_t* key,
                                     uint8_t* out);
/// Counter mode over any length, from byte `offset` of the key stream that starts at `counter`.
int CipAlgo_ASDK_CTREncWithOffset(const uint8_t* in, uint32_t len, const uint8_t* counter, uint32_t offset,
                                  const uint8_t* key, uint8_t* out);
int CipAlgo_ASDK_CTRDecWithOffset(const uint8_t* in, uint32_t len, const uint8_t* counter, uint32_t offset,
                                  const uint8_t* key, uint8_t* out);

/// The protocol's MAC; 200 for empty input. Equals SM4_MAC for up to 16 bytes and for whole blocks.
int CipAlgo_ASDK_MAC(const uint8_t* in, uint32_t len, const uint8_t* key, uint8_t* mac16);

/// Random bytes from the kernel; -1 when it gives none.
int GetRand(uint32_t len, uint8_t* out);
/// A new SM2 key pair; -1 without random bytes.
int GenSKPK(uint8_t* private_key, ecc_public_key* public_key);

/// Envelopes with the random scalar `k`. 1: more than 136 bytes; 2: the encryption failed.
int PCICardEccEnc(const uint8_t* plain, uint32_t len, const uint8_t* k, const ecc_public_key* public_key,
                  ecc_cipher_record* record);
/// Writes as many bytes as the record says, up to 136; -1 when it says more or does not open.
int PCICardEccDec(const ecc_cipher_record* record, const uint8_t* private_key, uint8_t* plain,
                  uint32_t* plain_len);

/// The device's side of the channel key agreement, with 4-byte IDs; 3 when it fails.
int CipAlgo_GenerateKeyWithECCwithoutPCI(const uint8_t* own_id, const uint8_t* peer_id,
                                         const ecc_public_key* peer_public,
                                         const ecc_public_key* peer_temporary,
                                         const uint8_t* own_temporary_private,
                                         const ecc_public_key* own_temporary, const uint8_t* own_private,
                                         const ecc_public_key* own_public, uint8_t* key16);

CIPHERKIT_END_EXPORTS
