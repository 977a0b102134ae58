#pragma once

// The SM2 arithmetic on arrays of 32-bit words, least significant first, for programs that link the
// library: a number is 8 words, a wide number 16, an affine point x then y (16 words, all zero for
// infinity) and a Jacobian point X, Y, Z (24 words, (1, 1, 0) for infinity). Results come first and
// may be one of the operands. The library's own code works on its faster forms instead.

#include <cstdint>

#include "cipherkit/linkage.h"

CIPHERKIT_BEGIN_EXPORTS

/// The prime, the coefficients, the group order and the base point (x, then y).
extern const uint32_t P[8];
extern const uint32_t A[8];
extern const uint32_t B[8];
extern const uint32_t N[8];
extern const uint32_t G[16];
/// Entry i of the first is the sum of 2^(64 j) G over the bits j of i, of the second 2^32 times that.
extern const uint32_t base_table_1[16][16];
extern const uint32_t base_table_2[16][16];

/// 1 when a >= b, else 0.
int compare(const uint32_t a[8], const uint32_t b[8]);

// Modulo P.
void add(uint32_t r[8], const uint32_t a[8], const uint32_t b[8]);
void sub(uint32_t r[8], const uint32_t a[8], const uint32_t b[8]);
void mod(uint32_t r[8], const uint32_t c[16]);
void mul(uint32_t r[8], const uint32_t a[8], const uint32_t b[8]);
void squ(uint32_t r[8], const uint32_t a[8]);
/// 0 for 0.
void inv(uint32_t r[8], const uint32_t a[8]);

// Modulo N, or the modulus given, which for modinv must be odd.
void modorder(uint32_t r[8], const uint32_t c[16]);
void modadd(uint32_t r[8], const uint32_t a[8], const uint32_t b[8], const uint32_t m[8]);
void modsub(uint32_t r[8], const uint32_t a[8], const uint32_t b[8], const uint32_t m[8]);
void modinv(uint32_t r[8], const uint32_t a[8], const uint32_t m[8]);
void mulmodorder(uint32_t r[8], const uint32_t a[8], const uint32_t b[8]);

void pointadd(uint32_t r[16], const uint32_t p1[16], const uint32_t p2[16]);
void projpointdouble(uint32_t r[24], const uint32_t q[24]);
void projpointadd(uint32_t r[24], const uint32_t q1[24], const uint32_t q2[24]);
void mixpointadd(uint32_t r[24], const uint32_t q[24], const uint32_t a[16]);
void pointmul(uint32_t r[16], const uint32_t pt[16], const uint32_t k[8]);
void basepointmul(uint32_t r[16], const uint32_t k[8]);
/// 0 when the point lies on the curve, else -1.
int pointVerify(const uint32_t pt[16]);

/// 64 bytes of x and y to 33 of x and the parity of y, and back: 0, or -1 for a parity above 1 or an x
/// that no point has.
void compress_point(const uint8_t* in, uint8_t* out);
int decompress_point(const uint8_t* in, uint8_t* out);

CIPHERKIT_END_EXPORTS
