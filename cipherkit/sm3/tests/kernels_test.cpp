#include "kernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sm3/sm3.h"
#include "testing/child_process.h"

namespace {

std::vector<uint8_t> Pattern(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 151 + (i >> 8) * 7 + 1);
  return bytes;
}

/// The standard's compression, block after block.
std::vector<uint32_t> PlainCompression(const uint32_t* start, const uint8_t* blocks, size_t count) {
  sm3_context context;
  std::memcpy(context.chaining_value, start, 32);
  for (size_t i = 0; i < count; ++i) {
    std::memcpy(context.block, blocks + 64 * i, 64);
    SM3_compress(&context);
  }
  return {context.chaining_value, context.chaining_value + 8};
}

TEST(Sm3Kernels, EveryKernelOfThisProcessorAgreesWithThePlainCompression) {
  const uint32_t start[8] = {0x7380166F, 0x80000000, 0xFFFFFFFF, 0, 0x01234567, 0x89ABCDEF, 0xA96F30BC, 1};
  // Batches of eight blocks: one short, one whole, whole ones with a short one after, and enough for the
  // rounds of one batch to run beside the expansion of the next.
  // Three and four blocks lie on either side of where a short batch starts to pay.
  const size_t counts[] = {1, 3, 4, 7, 8, 9, 11, 12, 15, 16, 17, 24, 31, 40};
  // One byte in, so that no block is aligned.
  const std::vector<uint8_t> input = Pattern(1 + 64 * 40);
  for (const sm3::Kernel* kernel : sm3::kKernels) {
    if (!kernel->supported()) continue;
    for (size_t count : counts) {
      uint32_t state[8];
      std::memcpy(state, start, sizeof state);
      kernel->compress(state, &input[1], static_cast<uint32_t>(count));
      EXPECT_EQ(std::vector<uint32_t>(state, state + 8), PlainCompression(start, &input[1], count))
          << kernel->name << ", " << count << " blocks";
    }
  }
}

TEST(Sm3Kernels, EveryKernelOfThisProcessorHashesAsOpenSslDoes) {
  // Padded by hand, so that each kernel folds the last blocks too; short of a batch, a batch with a short
  // one after it, and batches whose rounds expand the next.
  for (size_t size : {size_t{20}, size_t{64 * 3 - 9}, size_t{64 * 9 + 1}, size_t{64 * 41 + 9}}) {
    const std::vector<uint8_t> message = Pattern(size);
    const auto openssl = test_support::RunCommand({"openssl", "dgst", "-sm3", "-binary"},
                                                  std::string(message.begin(), message.end()));
    const size_t blocks = (size + 8) / 64 + 1;
    // One byte in, so that no block is aligned.
    std::vector<uint8_t> padded(1 + 64 * blocks);
    std::copy(message.begin(), message.end(), padded.begin() + 1);
    padded[1 + size] = 0x80;
    for (int i = 0; i < 8; ++i) padded[padded.size() - 1 - i] = static_cast<uint8_t>(size * 8 >> (8 * i));
    for (const sm3::Kernel* kernel : sm3::kKernels) {
      if (!kernel->supported()) continue;
      uint32_t state[8] = {0x7380166F, 0x4914B2B9, 0x172442D7, 0xDA8A0600,
                           0xA96F30BC, 0x163138AA, 0xE38DEE4D, 0xB0FB0E4E};
      kernel->compress(state, &padded[1], static_cast<uint32_t>(blocks));
      std::string digest;
      for (uint32_t word : state) {
        for (int shift = 24; shift >= 0; shift -= 8) digest += static_cast<char>(word >> shift);
      }
      EXPECT_EQ(digest, openssl.output) << kernel->name << ", " << size << " bytes";
    }
  }
}

}  // namespace
