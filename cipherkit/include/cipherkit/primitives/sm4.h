// The SM4 block cipher of GB/T 32907 and its modes. Everything here is re-entrant, and `in` may be
// `out`. Results are 0, or -1 for a key that is not 16 bytes or a length that the mode cannot take.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"

CIPHERKIT_BEGIN_EXPORTS

void SM4_key_schedule(const uint32_t key[4], uint32_t encrypt_keys[32], uint32_t decrypt_keys[32]);
void SM4_crypt(const uint32_t in[4], uint32_t out[4], const uint32_t round_keys[32]);

/// Whole blocks, no padding.
int SM4_EncECB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out);
int SM4_DecECB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out);

/// Whole blocks, no padding. With `update_iv` 1, `iv` receives the last ciphertext block.
int SM4_EncCBC(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out,
               uint8_t* iv, uint32_t update_iv);
int SM4_DecCBC(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out,
               uint8_t* iv, uint32_t update_iv);

/// The length counts bits and is rounded up to whole bytes.
int SM4_EncOFB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t bits, uint8_t* out,
               const uint8_t* iv);
int SM4_DecOFB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t bits, uint8_t* out,
               const uint8_t* iv);

/// ECB with ciphertext stealing, for 16 bytes or more (-1). A wrong key length gives -2, or -3 when
/// decrypting a length that is not whole blocks.
int SM4_EncMCB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out);
int SM4_DecMCB(const uint8_t* key, uint32_t key_len, const uint8_t* in, uint32_t len, uint8_t* out);

/// CBC-MAC with a zero IV and zero fill; empty input gives 16 zero bytes. Returns 0.
int SM4_MAC(const uint8_t* data, uint32_t len, const uint8_t* key, uint8_t* mac16);

void SM4_memcpy(uint8_t* destination, const uint8_t* source, uint32_t count);
void SM4_memsetZero(uint8_t* destination, uint32_t count);

CIPHERKIT_END_EXPORTS
