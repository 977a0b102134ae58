// The SM3 digest of GB/T 32905 and its HMAC. Everything here is re-entrant.
#pragma once

#include <cstdint>

/// A running digest. It does not count the message: the caller gives the total to SM3_Final.
struct sm3_context {
  uint32_t chaining_value[8];
  uint8_t block[64];
  uint32_t buffered;
};

/// The `mode` of SM3_HASH and SM3_MAC. Between pieces `out` holds a 32-byte chaining value.
enum sm3_mode : uint32_t {
  kSm3OneShot = 0,  ///< Hashes `total_len` bytes; `len` is not used.
  kSm3Start = 1,    ///< The first piece, a multiple of 64 bytes.
  kSm3Middle = 2,   ///< A further piece, a multiple of 64 bytes.
  kSm3Finish = 3,   ///< The last `len` bytes of a message of `total_len` bytes.
};

#pragma GCC visibility push(default)
extern "C" {

void SM3_Init(sm3_context* context);
/// Returns 0.
int SM3_Update(sm3_context* context, const uint8_t* data, uint32_t len);
/// Writes the first `out_len` (1 to 32) bytes of the digest. Returns 0.
int SM3_Final(uint8_t* out, uint32_t out_len, sm3_context* context, uint32_t total_len);

/// Returns 0, or -1 with `out` untouched: `out_len` outside 1..32, an unknown mode, or a first or
/// middle piece that is not whole blocks. One shot: `SM3_HASH(m, n, n, out, 32, 0)`.
int SM3_HASH(const uint8_t* data, uint32_t len, uint32_t total_len, uint8_t* out, uint32_t out_len,
             uint32_t mode);
/// HMAC with the modes and results of SM3_HASH. `total_len` counts the data only.
int SM3_MAC(const uint8_t* key, uint32_t key_len, const uint8_t* data, uint32_t len, uint32_t total_len,
            uint8_t* out, uint32_t out_len, uint32_t mode);

/// The compression function as the standard writes it: folds `block` into the chaining value.
void SM3_compress(sm3_context* context);
uint32_t FF(uint32_t x, uint32_t y, uint32_t z, uint32_t round);
uint32_t GG(uint32_t x, uint32_t y, uint32_t z, uint32_t round);
void msg_expand(const uint32_t message[16], uint32_t w[68], uint32_t w_prime[64]);
}
#pragma GCC visibility pop
