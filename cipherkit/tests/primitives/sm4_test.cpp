/*
 * Checks SM4 at two levels: the public modes against OpenSSL and the standard's example, and the
 * block kernels against the portable one. The kernel tests share a fixture with both sets of round
 * keys and skip kernels that this processor cannot run. A separate test compares the choice of
 * kernel with the flags that Linux reports. Many calls work in place, on unaligned buffers or
 * split in two, since chaining values and counters must survive all three.
 */
#include "cipherkit/primitives/sm4.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../oracles/test_bytes.h"
#include "cipherkit/primitives/algorithms.h"
#include "primitives/sm4/kernels.h"

namespace {

using namespace test_bytes;

const Bytes kKey = FromHex("0123456789abcdeffedcba9876543210");
const Bytes kIv = Pattern(16, 7);

// Takes its argument by value and encrypts that copy in place, so the caller's data stays as it
// was.
Bytes Ecb(Bytes data) {
  EXPECT_EQ(SM4_EncECB(kKey.data(), 16, data.data(), data.size(), data.data()), 0);
  return data;
}

// The MAC is the last block of a CBC encryption with a zero IV. Data is padded with zeros to whole
// blocks, 17 bytes to 32 for example, and must not be empty.
Bytes CbcMac(Bytes data) {
  data.resize((data.size() + 15) / 16 * 16);
  return Slice(OpenSslSm4("cbc", kKey, Bytes(16), data), data.size() - 16, 16);
}

// The example encrypts the key under itself.
TEST(Sm4, GivesTheStandardsExample) { EXPECT_EQ(ToHex(Ecb(kKey)), "681edf34d206965e86b3e94f536e4246"); }

/// The round keys of both directions, for calling the kernels directly, on three batches of blocks.
struct Sm4Kernels : testing::Test {
  // Three batches make a kernel go round its main loop more than once.
  static constexpr size_t kBlocks = 3 * cipherkit::sm4::kBatchBlocks;
  uint32_t encrypt_keys[32], decrypt_keys[32];

  Sm4Kernels() {
    const uint32_t key[4] = {1, 0x80000000, 3, 0xFFFFFFFF};
    // One call fills both sets; the same crypt function then encrypts or decrypts depending on
    // which set it is given.
    SM4_key_schedule(key, encrypt_keys, decrypt_keys);
  }
};

TEST_F(Sm4Kernels, EveryKernelOfThisProcessorAgreesWithThePortableOne) {
  using namespace cipherkit::sm4;
  // One byte in, so that no block is aligned.
  const Bytes plain = Pattern(1 + 16 * kBlocks);
  // Keeps the leading byte too, so comparing whole buffers also shows a write ahead of the first
  // block.
  Bytes expected = plain;
  CryptPortable(encrypt_keys, &plain[1], &expected[1], kBlocks);

  for (const Kernel* kernel : kKernels) {
    // This has to be asked before any call, because a kernel whose instructions the processor
    // lacks would stop the test program.
    if (!kernel->supported()) continue;
    Bytes data = plain;
    kernel->crypt(encrypt_keys, &data[1], &data[1], kBlocks);
    EXPECT_EQ(data, expected) << kernel->name;
    kernel->crypt(decrypt_keys, &data[1], &data[1], kBlocks);
    EXPECT_EQ(data, plain) << kernel->name;
  }
}

/// The instructions that each kernel needs, as the system names them in /proc/cpuinfo.
struct KernelNeeds {
  const char* kernel;
  std::vector<std::string> flags;
};
// The order must be that of kKernels, fastest first: the test pairs the two lists by index and
// takes the first usable entry as the expected choice.
const KernelNeeds kKernelNeeds[] = {
#if defined(__x86_64__)
    {"gfni-avx512", {"avx512f", "avx512bw", "gfni"}},
    {"gfni", {"avx2", "gfni"}},
    {"vaes", {"avx2", "aes", "vaes"}},
    {"aes", {"avx2", "aes"}},
#elif defined(__aarch64__)
    {"sm4e", {"sm4"}},
    {"aes", {"aes"}},
#endif
    {"portable", {}},
};

/// The processor's flags as the system lists them; empty where it lists none for this architecture, as under
/// emulation, which shows the host's.
std::set<std::string> ProcessorFlags() {
#if defined(__x86_64__)
  const std::string key = "flags";
#else
  const std::string key = "Features";
#endif
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    // Takes the first line that starts with the key and has a colon, which describes one
    // processor. A line such as "vmx flags" does not match, as it starts otherwise.
    if (line.compare(0, key.size(), key) != 0 || line.find(':') == std::string::npos) continue;
    // Splitting into whole words keeps "aes" from being found inside "vaes".
    std::istringstream words(line.substr(line.find(':') + 1));
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
  }
  return {};
}

TEST(Sm4, EachKernelRunsExactlyWhereTheProcessorListsItsInstructions) {
  using namespace cipherkit::sm4;
  const std::set<std::string> flags = ProcessorFlags();
  if (flags.empty()) GTEST_SKIP() << "/proc/cpuinfo lists no flags for this architecture";

  // Equal lengths are required before the loop, which indexes both lists with the same i.
  ASSERT_EQ(std::size(kKernels), std::size(kKernelNeeds));
  const Kernel* expected_fastest = nullptr;
  for (size_t i = 0; i < std::size(kKernels); ++i) {
    const KernelNeeds& needs = kKernelNeeds[i];
    ASSERT_STREQ(kKernels[i]->name, needs.kernel);
    // The portable kernel has no needs, and all_of on an empty list is true, so some kernel is
    // always expected.
    const bool listed = std::all_of(needs.flags.begin(), needs.flags.end(),
                                    [&](const std::string& f) { return flags.count(f); });
    EXPECT_EQ(kKernels[i]->supported(), listed) << needs.kernel;
    if (listed && expected_fastest == nullptr) expected_fastest = kKernels[i];
  }
  EXPECT_EQ(&FastestKernel(), expected_fastest) << FastestKernel().name;
}

/// Counter mode and CBC decryption built from the portable kernel, block by block.
Bytes PortableCounterMode(const uint32_t* round_keys, Bytes counter, const Bytes& data) {
  Bytes out = data;
  for (size_t at = 0; at < data.size(); at += 16) {
    Bytes stream(16);
    cipherkit::sm4::CryptPortable(round_keys, counter.data(), stream.data(), 1);
    for (int i = 0; i < 16; ++i) out[at + i] ^= stream[i];
    // Adds one to a big-endian counter and stops at the first byte that does not wrap: 00 FF at
    // the end becomes 01 00. The loop has no body because the condition does the work.
    for (int i = 15; i >= 0 && ++counter[i] == 0; --i) {
    }
  }
  return out;
}

Bytes PortableCbcDecryption(const uint32_t* round_keys, Bytes chain, const Bytes& data) {
  Bytes out(data.size());
  cipherkit::sm4::CryptPortable(round_keys, data.data(), out.data(), data.size() / 16);
  // Each block is XORed with the ciphertext block before it, and the first with the chain. It
  // reads from data, which stays unchanged because out is separate.
  for (size_t at = 0; at < data.size(); ++at) out[at] ^= at < 16 ? chain[at] : data[at - 16];
  return out;
}

TEST_F(Sm4Kernels, EveryKernelsOwnModesAgreeWithThePortableKernel) {
  using namespace cipherkit::sm4;
  const Bytes data = Pattern(16 * kBlocks);
  const Bytes chain = Pattern(16, 3);

  for (const Kernel* kernel : kKernels) {
    // Kernels without modes of their own leave this pointer null and are skipped for CBC as well.
    if (!kernel->supported() || kernel->apply_counter == nullptr) continue;
    SCOPED_TRACE(kernel->name);
    // Carries out of the low 32 bits, out of the low 64, and out of all 128, inside a batch.
    for (const char* first : {"00000000000000000000000000000000", "0123456789abcdef00000000ffffffc1",
                              "0000000000000001ffffffffffffffd0", "ffffffffffffffffffffffffffffffa0"}) {
      SCOPED_TRACE(first);
      Bytes counter = FromHex(first);
      // One byte in, so that nothing is aligned, and in place.
      Bytes buffer = Join({Bytes(1), data});
      kernel->apply_counter(encrypt_keys, counter.data(), &buffer[1], &buffer[1], kBlocks);
      EXPECT_EQ(Slice(buffer, 1, data.size()), PortableCounterMode(encrypt_keys, FromHex(first), data));
      // The kernel must leave the counter at the next unused value, kBlocks further on, so that a
      // following call continues the stream. The starts that end in c1, d0 and a0 carry after 63,
      // 48 and 96 blocks.
      Bytes moved_on = FromHex(first);
      AddCTRIV(moved_on.data(), kBlocks);
      EXPECT_EQ(counter, moved_on);
    }

    Bytes state = chain, buffer = Join({Bytes(1), data}), apart(data.size());
    kernel->decrypt_cbc(decrypt_keys, state.data(), &buffer[1], &buffer[1], kBlocks);
    EXPECT_EQ(Slice(buffer, 1, data.size()), PortableCbcDecryption(decrypt_keys, chain, data));
    // The chain must end as the last ciphertext block. In place, that block has been overwritten
    // by plaintext, so a kernel has to save it first.
    EXPECT_EQ(state, Slice(data, data.size() - 16, 16));
    state = chain;
    // Repeats the decryption with separate input and output, the other way a caller may pass them.
    kernel->decrypt_cbc(decrypt_keys, state.data(), data.data(), apart.data(), kBlocks);
    EXPECT_EQ(apart, PortableCbcDecryption(decrypt_keys, chain, data));
  }
}

TEST(Sm4, EcbAndCbcMatchOpenSslInPlaceAndAcrossCalls) {
  const Bytes plain = Pattern(16 * 300);
  const Bytes ecb = OpenSslSm4("ecb", kKey, {}, plain);
  const Bytes cbc = OpenSslSm4("cbc", kKey, kIv, plain);
  for (uint32_t blocks : {0, 1, 3, 4, 31, 32, 33, 128, 129, 300}) {
    SCOPED_TRACE(blocks);
    const uint32_t cut = 16 * blocks, rest = plain.size() - cut;
    Bytes data = Ecb(Slice(plain, 0, cut));
    EXPECT_EQ(data, Slice(ecb, 0, cut));
    SM4_DecECB(kKey.data(), 16, data.data(), cut, data.data());
    EXPECT_EQ(data, Slice(plain, 0, cut));

    data = plain;
    // The order matters: encryption turns data into the ciphertext that decryption then takes back
    // to plain.
    for (auto* direction : {SM4_EncCBC, SM4_DecCBC}) {
      Bytes iv = kIv;
      // A last argument of 1 writes the chaining value back into iv for the next call; with 0, as
      // below, iv stays as it was.
      direction(kKey.data(), 16, data.data(), cut, data.data(), iv.data(), 1);
      const Bytes chained = iv;
      direction(kKey.data(), 16, data.data() + cut, rest, data.data() + cut, iv.data(), 0);
      EXPECT_EQ(iv, chained);
      EXPECT_EQ(data, direction == SM4_EncCBC ? cbc : plain);
    }
  }
}

TEST(Sm4, CounterModeMatchesOpenSslThroughCarriesAndAtAnyOffset) {
  const Bytes plain = Pattern(16 * 280);
  for (const char* start : {"0000000000000001fffffffffffffffd", "fffffffffffffffffffffffffffffff0"}) {
    const Bytes first = FromHex(start);
    const Bytes expected = OpenSslSm4("ctr", kKey, first, plain);
    Bytes data = plain, counter = first;
    // The first 320 bytes are 20 blocks, and the counter they leave behind starts the second call.
    // Decryption can finish what encryption began because counter mode is the same XOR both ways.
    CipAlgo_ASDK_CTREncWithoutOffset(data.data(), 320, counter.data(), kKey.data(), data.data());
    CipAlgo_ASDK_CTRDecWithoutOffset(&data[320], data.size() - 320, counter.data(), kKey.data(), &data[320]);
    EXPECT_EQ(data, expected);

    // The offset counts bytes into the key stream, and the start counter is not advanced: 77 is 4
    // * 16 + 13, byte 13 of the fifth block. From offset 5, a size of 11 ends exactly on a block
    // and 10 stops one byte short.
    for (uint32_t offset : {0, 5, 15, 16, 77}) {
      for (uint32_t size : {0, 1, 10, 11, 30, 2043, 2048, 4300}) {
        Bytes piece = Slice(plain, offset, size);
        CipAlgo_ASDK_CTREncWithOffset(piece.data(), size, first.data(), offset, kKey.data(), piece.data());
        EXPECT_EQ(piece, Slice(expected, offset, size)) << offset << " " << size;
      }
    }
  }
}

TEST(Sm4, LargeCallsMatchOpenSslWhereverTheyStartInACacheLine) {
  // Enough blocks that the start is handled apart, and a tail that is no whole batch.
  const Bytes plain = Pattern(16 * 1100 + 16 * 5);
  const Bytes counter_mode = OpenSslSm4("ctr", kKey, kIv, plain);
  const Bytes cbc = OpenSslSm4("cbc", kKey, kIv, plain);
  for (size_t offset : {0, 1, 16, 32, 48}) {
    SCOPED_TRACE(offset);
    // 64 bytes of room ahead, so that the offset within a cache line is what the test names.
    Bytes buffer(plain.size() + 128);
    // Rounds up to the next multiple of 64, adding 1 to 64 bytes, and then adds the offset. At
    // most 64 + 48 = 112 of the 128 spare bytes are used.
    uint8_t* const start = buffer.data() + (64 - reinterpret_cast<uintptr_t>(buffer.data()) % 64) + offset;
    std::copy(plain.begin(), plain.end(), start);
    Bytes iv = kIv;
    CipAlgo_ASDK_CTREncWithoutOffset(start, plain.size(), iv.data(), kKey.data(), start);
    EXPECT_EQ(Bytes(start, start + plain.size()), counter_mode);

    std::copy(cbc.begin(), cbc.end(), start);
    iv = kIv;
    SM4_DecCBC(kKey.data(), 16, start, plain.size(), start, iv.data(), 1);
    EXPECT_EQ(Bytes(start, start + plain.size()), plain);
    EXPECT_EQ(iv, Slice(cbc, cbc.size() - 16, 16));
  }
}

TEST(Sm4, OfbCountsBits) {
  const Bytes plain = Pattern(40);
  Bytes data = plain;
  // The length is in bits: 130 is 16 bytes and 2 bits, and the partly used 17th byte is processed
  // whole. The remaining 23 bytes must stay unchanged.
  SM4_EncOFB(kKey.data(), 16, data.data(), 130, data.data(), kIv.data());
  EXPECT_EQ(data, Patched(plain, 0, Slice(OpenSslSm4("ofb", kKey, kIv, plain), 0, 17)));
  SM4_DecOFB(kKey.data(), 16, data.data(), 130, data.data(), kIv.data());
  EXPECT_EQ(data, plain);
}

TEST(Sm4, McbStealsTheEndOfTheLastWholeBlock) {
  const Bytes plain = Pattern(36);
  const Bytes whole = Ecb(Slice(plain, 0, 32));
  Bytes cipher(36);
  ASSERT_EQ(SM4_EncMCB(kKey.data(), 16, plain.data(), 36, cipher.data()), 0);
  // Of 36 bytes, the first 32 are encrypted as two blocks. The last 12 bytes of the second result
  // join the 4 left over to form a block that is encrypted again, so the output is 20 + 16 = 36
  // bytes, as long as the input.
  EXPECT_EQ(cipher, Join({Slice(whole, 0, 20), Ecb(Join({Slice(whole, 20, 12), Slice(plain, 32, 4)}))}));
  ASSERT_EQ(SM4_DecMCB(kKey.data(), 16, cipher.data(), 36, cipher.data()), 0);
  EXPECT_EQ(cipher, plain);
}

TEST(Sm4, ProtocolMacEncryptsOnceMoreBeforeAPartialBlock) {
  for (uint32_t size : {1, 16, 17, 32, 44}) {
    const Bytes data = Pattern(size);
    const uint32_t whole = size / 16 * 16;
    Bytes mac(16);
    SM4_MAC(data.data(), size, kKey.data(), mac.data());
    EXPECT_EQ(mac, CbcMac(data));
    CipAlgo_ASDK_MAC(data.data(), size, kKey.data(), mac.data());
    // A zero block in the middle of CBC encrypts the chaining value once more. For 17 bytes this
    // gives 16 of data, 16 zeros and the last byte. Data that is shorter than a block or ends on
    // one gets no such step.
    const Bytes spaced = Join({Slice(data, 0, whole), Bytes(16), Slice(data, whole, size - whole)});
    EXPECT_EQ(mac, CbcMac(whole == 0 || whole == size ? data : spaced)) << size;
  }
}

TEST(Sm4, RefusesWrongLengthsWithoutWriting) {
  const Bytes in = Pattern(32);
  Bytes out(32), iv = kIv;
  // The refusal codes differ by function and cause, and callers may tell them apart: the first
  // mode needs whole blocks, while MCB needs at least one block and has separate codes for a wrong
  // key length when encrypting and decrypting.
  EXPECT_EQ(SM4_EncECB(kKey.data(), 16, in.data(), 17, out.data()), -1);
  EXPECT_EQ(SM4_DecCBC(kKey.data(), 15, in.data(), 16, out.data(), iv.data(), 1), -1);
  EXPECT_EQ(SM4_EncMCB(kKey.data(), 16, in.data(), 15, out.data()), -1);
  EXPECT_EQ(SM4_EncMCB(kKey.data(), 15, in.data(), 20, out.data()), -2);
  EXPECT_EQ(SM4_DecMCB(kKey.data(), 15, in.data(), 20, out.data()), -3);
  EXPECT_EQ(CipAlgo_ASDK_CTREncWithoutOffset(in.data(), 17, iv.data(), kKey.data(), out.data()), 1);
  EXPECT_EQ(CipAlgo_ASDK_MAC(in.data(), 0, kKey.data(), out.data()), 200);
  // None of the refused calls may have touched the output or the IV.
  EXPECT_EQ(out, Bytes(32));
  EXPECT_EQ(iv, kIv);
}

}  // namespace
