#include "patchcore/md5.h"

#include <algorithm>
#include <cstring>

#include "base/strings.h"
#include "base/wire_bytes.h"

namespace {

constexpr unsigned kBlockSize = 64;
constexpr unsigned kDigestSize = 16;
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The integer part of 2^32 * |sin(step + 1)|.
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

unsigned char* AsBytes(const char* data) { return reinterpret_cast<unsigned char*>(const_cast<char*>(data)); }

}  // namespace

CMd5::CMd5() { Init(); }

CMd5::~CMd5() = default;

void CMd5::Init() {
  state_[0] = 0x67452301;
  state_[1] = 0xefcdab89;
  state_[2] = 0x98badcfe;
  state_[3] = 0x10325476;
  bit_count_[0] = bit_count_[1] = 0;
  MD5_memset(buffer_, 0, sizeof buffer_);
  MD5_memset(padding_, 0, sizeof padding_);
  padding_[0] = 0x80;
}

void CMd5::Update(unsigned char* data, unsigned int length) {
  unsigned buffered = bit_count_[0] / 8 % kBlockSize;
  const uint64_t bits = (uint64_t{bit_count_[1]} << 32 | bit_count_[0]) + uint64_t{length} * 8;
  bit_count_[0] = static_cast<uint32_t>(bits);
  bit_count_[1] = static_cast<uint32_t>(bits >> 32);

  while (length > 0) {
    const unsigned taken = std::min(length, kBlockSize - buffered);
    if (taken == kBlockSize) {
      Transform(state_, data);
    } else {
      MD5_memcpy(buffer_ + buffered, data, taken);
      if (buffered + taken == kBlockSize) Transform(state_, buffer_);
    }
    buffered = 0;
    data += taken;
    length -= taken;
  }
}

void CMd5::Final(unsigned char* digest) {
  unsigned char length[8];
  Encode(length, bit_count_, sizeof length);
  const unsigned buffered = bit_count_[0] / 8 % kBlockSize;
  Update(padding_, kBlockSize - (buffered + sizeof length) % kBlockSize);
  Update(length, sizeof length);
  Encode(digest, state_, kDigestSize);
  Init();
}

void CMd5::Final(std::string& text) {
  char digest[kDigestSize] = {};
  Final(AsBytes(digest));
  text += base::ToUpperASCII(base::HexEncode({digest, sizeof digest}));
}

std::string CMd5::GetMd5ForByte(unsigned char* data, unsigned int length) {
  CMd5 md5;
  md5.Update(data, length);
  std::string text;
  md5.Final(text);
  return text;
}

std::string CMd5::GetMd5ForString(const char* data, unsigned int length) {
  return GetMd5ForByte(AsBytes(data), length);
}

uint32_t CMd5::CreateWordKey(const char* data, unsigned int length) {
  CMd5 md5;
  md5.Update(AsBytes(data), length);
  unsigned char digest[kDigestSize];
  md5.Final(digest);
  uint32_t key = 0;
  md5.Decode(&key, digest, sizeof key);
  return key;
}

void CMd5::Transform(uint32_t state[4], unsigned char block[64]) {
  uint32_t words[16];
  for (int i = 0; i < 16; ++i) words[i] = base::LoadLittleEndian<uint32_t>(block + 4 * i);

  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  // Unrolled, every choice and index below is a constant. What does not depend on b is summed first.
#pragma GCC unroll 64
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    const int word[] = {step, 5 * step + 1, 3 * step + 5, 7 * step};
    const uint32_t mix[] = {d ^ (b & (c ^ d)), (c & ~d) + (b & d), c ^ d ^ b, c ^ (b | ~d)};
    const uint32_t sum = a + words[word[round] % 16] + kSines[step] + mix[round];
    const int shift = kShifts[round][step % 4];
    a = d;
    d = c;
    c = b;
    b += sum << shift | sum >> (32 - shift);
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  ::explicit_bzero(words, sizeof words);
}

void CMd5::Encode(unsigned char* bytes, uint32_t* words, unsigned int length) {
  for (unsigned i = 0; i < length; i += 4)
    base::StoreLittleEndian(words[i / 4], bytes + i, std::min(length - i, 4u));
}

void CMd5::Decode(uint32_t* words, unsigned char* bytes, unsigned int length) {
  for (unsigned i = 0; i < length / 4; ++i) words[i] = base::LoadLittleEndian<uint32_t>(bytes + 4 * i);
}

void CMd5::MD5_memcpy(unsigned char* destination, unsigned char* source, unsigned int count) {
  std::copy_n(source, count, destination);
}

void CMd5::MD5_memset(unsigned char* destination, int value, unsigned int count) {
  std::fill_n(destination, count, static_cast<unsigned char>(value));
}
