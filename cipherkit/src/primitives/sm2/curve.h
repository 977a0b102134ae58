// Points of the curve y^2 = x^3 + Ax + B. For a scalar below N, no branch and no memory index of a
// multiplication depends on that scalar, but for PublicPointMul()'s.
#pragma once

#include <optional>

#include "primitives/sm2/numbers.h"

namespace cipherkit::sm2 {

constexpr uint32_t kPointSize = 2 * kNumberSize;

inline constexpr ecc_num A = {0xFFFFFFFFFFFFFFFC, 0xFFFFFFFF00000000, 0xFFFFFFFFFFFFFFFF, 0xFFFFFFFEFFFFFFFF};
inline constexpr ecc_num B = {0xDDBCBD414D940E93, 0xF39789F515AB8F92, 0x4D5A9E4BCF6509A7, 0x28E9FA9E9D9F5E34};
/// The base point's x and y.
inline constexpr ecc_num G[2] = {
    {0x715A4589334C74C7, 0x8FE30BBFF2660BE1, 0x5F9904466A39C994, 0x32C4AE2C1F198119},
    {0x02DF32E52139F0A0, 0xD0A9877CC62A4740, 0x59BDCEE36B692153, 0xBC3736A2F4F6779C}};

/// All zero is the point at infinity.
struct ecc_affine_point {
  Element x, y;
};

/// Stands for (x / z^2, y / z^3); z = 0 is the point at infinity.
struct ecc_jacobian_point {
  Element x, y, z;
};

/// 64 bytes: x, then y.
ecc_affine_point LoadPoint(const uint8_t* bytes);
void StorePoint(const ecc_affine_point& point, uint8_t* bytes);
/// Nothing unless both coordinates are below P and the point lies on the curve.
std::optional<ecc_affine_point> LoadForeignPoint(const uint8_t* bytes);

bool pointVerify(const ecc_affine_point& point);
Mask IsInfinity(const ecc_affine_point& point);
ecc_affine_point ToAffine(const ecc_jacobian_point& point);

ecc_jacobian_point projpointdouble(const ecc_jacobian_point& q);
ecc_jacobian_point projpointadd(const ecc_jacobian_point& a, const ecc_jacobian_point& b);
ecc_jacobian_point mixpointadd(const ecc_jacobian_point& a, const ecc_affine_point& b);
ecc_affine_point pointadd(const ecc_affine_point& a, const ecc_affine_point& b);

/// These three leave the costly ToAffine to the caller, who may add first.
ecc_jacobian_point pointmul(const ecc_affine_point& point, const ecc_num& k);
ecc_jacobian_point basepointmul(const ecc_num& k);
/// pointmul() for a scalar that everyone may know, as in checking a signature: it takes less time,
/// and how much less depends on the scalar.
ecc_jacobian_point PublicPointMul(const ecc_affine_point& point, const ecc_num& k);

/// The compressed form is 33 bytes: x, then the parity of y.
void compress_point(const uint8_t* point, uint8_t* compressed);
/// False for a parity above 1 or an x that no point has.
bool decompress_point(const uint8_t* compressed, uint8_t* point);

}  // namespace cipherkit::sm2
