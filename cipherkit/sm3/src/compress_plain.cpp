// A file of its own, so that a program that only hashes does not link these short global names.
#include <algorithm>

#include "round.h"
#include "sm3/sm3.h"

uint32_t FF(uint32_t x, uint32_t y, uint32_t z, uint32_t round) { return sm3::RoundF(x, y, z, round); }

uint32_t GG(uint32_t x, uint32_t y, uint32_t z, uint32_t round) { return sm3::RoundG(x, y, z, round); }

// W needs 68 words, four more than there are rounds, because the last word of W' is w[63] ^ w[67].
void msg_expand(const uint32_t message[16], uint32_t w[68], uint32_t w_prime[64]) {
  std::copy_n(message, 16, w);
  for (int j = 16; j < 68; ++j) w[j] = sm3::Expand(w[j - 16], w[j - 13], w[j - 9], w[j - 6], w[j - 3]);
  for (int j = 0; j < 64; ++j) w_prime[j] = w[j] ^ w[j + 4];
}

// Takes all 64 bytes of `block` as one message block; `buffered` is neither read nor changed, so
// the caller fills the block first.
void SM3_compress(sm3_context* context) {
  using sm3::Rotate;
  uint32_t message[16], w[68], w_prime[64];
  for (int i = 0; i < 16; ++i) message[i] = sm3::LoadWord(context->block + 4 * i);
  msg_expand(message, w, w_prime);

  std::array<uint32_t, 8> words;
  std::copy_n(context->chaining_value, 8, words.begin());
  for (uint32_t j = 0; j < 64; ++j) {
    const auto [a, b, c, d, e, f, g, h] = words;
    // The constants in the table are already rotated by their round number, so round j adds its
    // entry as it stands.
    const uint32_t ss1 = Rotate(Rotate(a, 12) + e + sm3::kRoundConstants[j], 7);
    const uint32_t tt1 = FF(a, b, c, j) + d + (ss1 ^ Rotate(a, 12)) + w_prime[j];
    const uint32_t tt2 = GG(e, f, g, j) + h + ss1 + w[j];
    words = {tt1, a, Rotate(b, 9), c, sm3::P0(tt2), e, Rotate(f, 19), g};
  }
  // The value from before the rounds is still in the context, and the XOR mixes it back in.
  for (int i = 0; i < 8; ++i) context->chaining_value[i] ^= words[i];
}
