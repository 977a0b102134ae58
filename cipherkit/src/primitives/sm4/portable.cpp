// The key schedule and the table-driven rounds: the path for every processor, and the only one for
// CBC encryption, where each block waits for the one before it.
#include <endian.h>

#include "cipherkit/primitives/sm4.h"
#include "primitives/bytes.h"
#include "primitives/sm4/block_cipher.h"
#include "primitives/sm4/kernels.h"
#include "primitives/sm4/sbox.h"

namespace cipherkit::sm4 {
namespace {

using State = std::array<uint32_t, 4>;

constexpr uint32_t Rotate(uint32_t x, int bits) { return x << bits | x >> (32 - bits); }

/// The S-box and the linear layer at once, for each byte of a word from the lowest.
constexpr auto kRoundTables = [] {
  std::array<std::array<uint32_t, 256>, 4> tables{};
  for (int position = 0; position < 4; ++position) {
    for (int x = 0; x < 256; ++x) {
      const uint32_t b = uint32_t{kSbox[x]} << (8 * position);
      tables[position][x] = b ^ Rotate(b, 2) ^ Rotate(b, 10) ^ Rotate(b, 18) ^ Rotate(b, 24);
    }
  }
  return tables;
}();

/// Keeps the compiler from reordering XORs, so that the terms known early are combined early.
[[gnu::always_inline]] inline uint32_t Settled(uint32_t value) {
  asm("" : "+r"(value));
  return value;
}

[[gnu::always_inline]] inline State Rounds(State x, const uint32_t* round_keys) {
  uint32_t input = x[1] ^ x[2] ^ x[3] ^ round_keys[0];
#pragma GCC unroll 32
  for (int i = 0; i < 32; ++i) {
    // The next round's input comes straight from the lookups; the new word follows from it.
    const uint32_t others = Settled(x[(i + 2) % 4] ^ x[(i + 3) % 4] ^ round_keys[(i + 1) % 32]);
    const uint32_t known = Settled(others ^ x[i % 4]);
    input = Settled(Settled(known ^ kRoundTables[0][input & 0xFF]) ^ kRoundTables[3][input >> 24]) ^
            Settled(kRoundTables[1][input >> 8 & 0xFF] ^ kRoundTables[2][input >> 16 & 0xFF]);
    x[i % 4] = Settled(input) ^ others;
  }
  return {x[3], x[2], x[1], x[0]};
}

[[gnu::always_inline]] inline State Load(const uint8_t* block) {
  return {LoadBig<uint32_t>(block), LoadBig<uint32_t>(block + 4), LoadBig<uint32_t>(block + 8),
          LoadBig<uint32_t>(block + 12)};
}

[[gnu::always_inline]] inline void Store(const State& state, uint8_t* block) {
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    const uint32_t big_endian = Settled(htobe32(state[i]));
    std::memcpy(block + 4 * i, &big_endian, 4);
  }
}

}  // namespace

void CryptPortable(const uint32_t* round_keys, const uint8_t* in, uint8_t* out, size_t blocks) {
  for (size_t at = 0; at < blocks * kBlockSize; at += kBlockSize) {
    Store(Rounds(Load(in + at), round_keys), out + at);
  }
}

extern const Kernel kPortableKernel{"portable", [] { return true; }, 1, CryptPortable, nullptr, nullptr};

BlockCipher::BlockCipher(const uint8_t* key) {
  const Wiped<State> words(Load(key));
  SM4_key_schedule(words.data(), encrypt_keys_, decrypt_keys_);
}

void BlockCipher::EncryptCbc(uint8_t* chain, const uint8_t* in, uint8_t* out, size_t blocks) const {
  State state = Load(chain);
  for (size_t at = 0; at < blocks * kBlockSize; at += kBlockSize) {
    const State plain = Load(in + at);
    state = Rounds({state[0] ^ plain[0], state[1] ^ plain[1], state[2] ^ plain[2], state[3] ^ plain[3]},
                   encrypt_keys_);
    if (out) Store(state, out + at);
  }
  Store(state, chain);
}

}  // namespace cipherkit::sm4

using namespace cipherkit::sm4;

void SM4_key_schedule(const uint32_t key[4], uint32_t encrypt_keys[32], uint32_t decrypt_keys[32]) {
  cipherkit::Wiped<State> k(
      {key[0] ^ 0xA3B1BAC6, key[1] ^ 0x56AA3350, key[2] ^ 0x677D9197, key[3] ^ 0xB27022DC});
#pragma GCC unroll 4
  for (uint32_t i = 0; i < 32; ++i) {
    const uint32_t mixed = k[(i + 1) % 4] ^ k[(i + 2) % 4] ^ k[(i + 3) % 4];
    uint32_t b = 0;
#pragma GCC unroll 4
    for (uint32_t j = 0; j < 4; ++j) {
      const uint32_t fixed_parameter = (4 * i + j) * 7;
      b = b << 8 | kSbox[((mixed >> (24 - 8 * j)) ^ fixed_parameter) & 0xFF];
    }
    k[i % 4] ^= b ^ Rotate(b, 13) ^ Rotate(b, 23);
    encrypt_keys[i] = decrypt_keys[31 - i] = k[i % 4];
  }
}

void SM4_crypt(const uint32_t in[4], uint32_t out[4], const uint32_t round_keys[32]) {
  const State result = Rounds({in[0], in[1], in[2], in[3]}, round_keys);
  std::copy(result.begin(), result.end(), out);
}
