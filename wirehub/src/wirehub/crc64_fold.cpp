#include "wirehub/crc64_fold.h"

#include <cstring>

#include "wirehub/crc64_polynomial.h"

#if defined(__x86_64__)
#include <wmmintrin.h>
#define CARRYLESS __attribute__((target("pclmul")))
#define CARRYLESS_NAME "pclmulqdq"
#elif defined(__AARCH64EL__)
#include <arm_neon.h>
#include <sys/auxv.h>
#define CARRYLESS __attribute__((target("+crypto")))
#define CARRYLESS_NAME "pmull"
#endif

namespace wirehub::crc64 {

#ifdef CARRYLESS

namespace {

using Lane = uint64_t __attribute__((vector_size(16)));

#if defined(__x86_64__)

bool HasCarrylessMultiply() { return __builtin_cpu_supports("pclmul"); }

CARRYLESS Lane MultiplyHalves(Lane a, Lane b) {
  return Lane(_mm_clmulepi64_si128(__m128i(a), __m128i(b), 0x00) ^
              _mm_clmulepi64_si128(__m128i(a), __m128i(b), 0x11));
}

#else

bool HasCarrylessMultiply() { return getauxval(AT_HWCAP) & HWCAP_PMULL; }

CARRYLESS Lane MultiplyHalves(Lane a, Lane b) {
  return Lane(vreinterpretq_u64_p128(vmull_p64(a[0], b[0])) ^
              vreinterpretq_u64_p128(vmull_high_p64(poly64x2_t(a), poly64x2_t(b))));
}

#endif

constexpr size_t kLanes = sizeof(Block) / sizeof(Lane);

CARRYLESS Lane LoadLane(const uint8_t* bytes) {
  Lane lane;
  std::memcpy(&lane, bytes, sizeof lane);
  return lane;
}

// The lanes are named rather than an array, which the compiler kept in memory: each fold then
// waited for the store of the one before.
/// Moves a lane's bytes forward by `bytes`, to fold them into the lane that lies there.
constexpr Lane Past(uint64_t bytes) { return Lane{FactorPast(bytes + 8), FactorPast(bytes)}; }

CARRYLESS void FoldBlocks(uint64_t crc, const uint8_t* bytes, const uint8_t* end, Folded& folded) {
  static_assert(kLanes == 4);
  constexpr Lane kPastBlock = Past(sizeof(Block));
  Lane first = LoadLane(bytes) ^ Lane { crc, 0 };
  Lane second = LoadLane(bytes + 16);
  Lane third = LoadLane(bytes + 32);
  Lane fourth = LoadLane(bytes + 48);
  for (bytes += sizeof(Block); bytes != end; bytes += sizeof(Block)) {
    first = MultiplyHalves(first, kPastBlock) ^ LoadLane(bytes);
    second = MultiplyHalves(second, kPastBlock) ^ LoadLane(bytes + 16);
    third = MultiplyHalves(third, kPastBlock) ^ LoadLane(bytes + 32);
    fourth = MultiplyHalves(fourth, kPastBlock) ^ LoadLane(bytes + 48);
  }
  // Fewer bytes left for the table, which is slow while the caches are cold, as they are for a
  // short message on a thread that has just woken up.
  constexpr Lane kPastThree = Past(48), kPastTwo = Past(32), kPastOne = Past(16);
  const Lane last = MultiplyHalves(first, kPastThree) ^ MultiplyHalves(second, kPastTwo) ^
                    MultiplyHalves(third, kPastOne) ^ fourth;
  static_assert(sizeof last == sizeof folded);
  std::memcpy(folded.data(), &last, sizeof last);
}

uint64_t FoldLanes(uint64_t crc, const uint8_t* bytes, uint64_t length, Folded& folded) {
  if (length < sizeof(Block)) return 0;
  const uint64_t taken = length - length % sizeof(Block);
  FoldBlocks(crc, bytes, bytes + taken, folded);
  return taken;
}

}  // namespace

extern const FoldKernel kCarrylessKernel{CARRYLESS_NAME, HasCarrylessMultiply, sizeof(Block), FoldLanes};

#else

extern const FoldKernel kCarrylessKernel{"none", [] { return false; }, 0, nullptr};

#endif

}  // namespace wirehub::crc64
