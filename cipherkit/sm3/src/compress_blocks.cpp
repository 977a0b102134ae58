#include <utility>

#include "kernels.h"
#include "round.h"

namespace sm3 {
namespace {

/// Keeps the compiler from reordering a sum, so that the terms known early are added early.
[[gnu::always_inline]] inline uint32_t Settled(uint32_t value) {
  asm("" : "+r"(value));
  return value;
}

/// The working words stay in place and their roles rotate; `w` holds the last 16 message words.
template <uint32_t kRound>
[[gnu::always_inline]] inline void Round(uint32_t (&v)[8], uint32_t (&w)[16]) {
  constexpr auto role = [](uint32_t index) { return (index - kRound) % 4; };
  uint32_t &a = v[role(0)], &b = v[role(1)], &c = v[role(2)], &d = v[role(3)];
  uint32_t &e = v[4 + role(0)], &f = v[4 + role(1)], &g = v[4 + role(2)], &h = v[4 + role(3)];

  constexpr uint32_t kAhead = kRound + 4;
  if constexpr (kAhead >= 16) {
    w[kAhead % 16] = Expand(w[kAhead % 16], w[(kAhead - 13) % 16], w[(kAhead - 9) % 16], w[(kAhead - 6) % 16],
                            w[(kAhead - 3) % 16]);
  }
  const uint32_t word = w[kRound % 16];
  const uint32_t a12 = Rotate(a, 12);
  const uint32_t ss1 = Rotate(Settled(a12 + kRoundConstants[kRound]) + e, 7);
  d = Settled(Settled(d + (word ^ w[kAhead % 16])) + RoundF(a, b, c, kRound)) + (ss1 ^ a12);
  h = P0(Settled(Settled(h + word) + RoundG(e, f, g, kRound)) + ss1);
  b = Rotate(b, 9);
  f = Rotate(f, 19);
}

template <uint32_t... kRounds>
[[gnu::always_inline]] inline void Compress(uint32_t* state, const uint8_t* block, uint32_t count,
                                            std::integer_sequence<uint32_t, kRounds...>) {
  for (; count > 0; --count, block += kBlockSize) {
    uint32_t v[8], w[16];
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) v[i] = state[i];
#pragma GCC unroll 16
    for (int i = 0; i < 16; ++i) w[i] = LoadWord(block + 4 * i);
    (Round<kRounds>(v, w), ...);
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) state[i] = Settled(state[i] ^ v[i]);
  }
}

constexpr auto kAllRounds = std::make_integer_sequence<uint32_t, 64>();

void CompressPortable(uint32_t* state, const uint8_t* blocks, uint32_t count) {
  Compress(state, blocks, count, kAllRounds);
}

bool Always() { return true; }

#if defined(__x86_64__)
/// The same code with rotations that need no copy of their operand.
[[gnu::target("bmi,bmi2")]] void CompressBmi2(uint32_t* state, const uint8_t* blocks, uint32_t count) {
  Compress(state, blocks, count, kAllRounds);
}

// The kernel uses andn, which is BMI1: a hypervisor may report one set without the other.
bool HasBmi2() { return __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2"); }
#endif

}  // namespace

extern const Kernel kPortableKernel{"portable", Always, CompressPortable};
#if defined(__x86_64__)
extern const Kernel kBmi2Kernel{"bmi2", HasBmi2, CompressBmi2};
#endif

}  // namespace sm3
