/*
 * Checks the public calls against the `openssl` command, and piecewise hashing against the digest
 * of the whole message. The one-shot digest is compared with OpenSSL first and then serves as the
 * reference for tests that run no command. The inputs are fixed patterns, so a failure repeats.
 */
#include "sm3/sm3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "testing/child_process.h"

namespace {

const uint8_t* Data(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }
uint8_t* Data(std::string& text) { return reinterpret_cast<uint8_t*>(text.data()); }

// 37 is odd, so the bytes repeat only after 256 and neighbouring blocks differ; a swapped or
// repeated block changes the digest.
std::string Message(size_t size) {
  std::string message;
  for (size_t i = 0; i < size; ++i) message += static_cast<char>(i * 37 + 129);
  return message;
}

std::string Digest(const std::string& message) {
  std::string digest(32, 0);
  // The zero length shows that one shot goes by the total alone.
  EXPECT_EQ(SM3_HASH(Data(message), 0, message.size(), Data(digest), 32, kSm3OneShot), 0);
  return digest;
}

// 55 bytes are the most that share a block with the 0x80 byte and the length, and 56 need a second
// block; 119 and 120 are the same edge one block on. 1087 is 16 blocks and 63 bytes, which gives
// two whole batches in one call.
TEST(Sm3, MatchesOpenSslAroundEveryPaddingBoundary) {
  // Also around the batches of eight blocks that the vector kernels expand together.
  for (size_t size : {0, 3, 55, 56, 63, 64, 65, 119, 120, 511, 512, 1087, 5000}) {
    const std::string message = Message(size);
    const auto openssl = test_support::RunCommand({"openssl", "dgst", "-sm3", "-binary"}, message);
    EXPECT_EQ(Digest(message), openssl.output) << size;
  }
}

TEST(Sm3, PiecesGiveTheDigestOfTheWhole) {
  const std::string message = Message(194);
  std::string digest(32, 0);
  SM3_HASH(Data(message), 64, 0, Data(digest), 32, kSm3Start);
  SM3_HASH(Data(message) + 64, 128, 0, Data(digest), 32, kSm3Middle);
  SM3_HASH(Data(message) + 192, 2, 194, Data(digest), 32, kSm3Finish);
  EXPECT_EQ(digest, Digest(message));

  // Both ends of the range are included, so an empty update is tried before and after the data.
  for (uint32_t cut = 0; cut <= message.size(); ++cut) {
    sm3_context context;
    SM3_Init(&context);
    SM3_Update(&context, Data(message), cut);
    SM3_Update(&context, Data(message) + cut, message.size() - cut);
    SM3_Final(Data(digest), 32, &context, message.size());
    ASSERT_EQ(digest, Digest(message)) << cut;
  }
}

TEST(Sm3, PiecesOfManyBlocksFromUnalignedInputGiveTheDigestOfTheWhole) {
  // One byte in, so that no piece is aligned.
  const std::string buffer = " " + Message(64 * 41 + 9);
  const std::string message = buffer.substr(1);
  const auto openssl = test_support::RunCommand({"openssl", "dgst", "-sm3", "-binary"}, message);
  const uint8_t* data = Data(buffer) + 1;
  const uint32_t size = message.size();

  std::string digest(32, 0);
  EXPECT_EQ(SM3_HASH(data, 0, size, Data(digest), 32, kSm3OneShot), 0);
  EXPECT_EQ(digest, openssl.output);

  // Nine blocks make a batch and a single block, seventeen make two batches and a single one, and
  // the finish gets fifteen blocks and 9 bytes.
  SM3_HASH(data, 64 * 9, 0, Data(digest), 32, kSm3Start);
  SM3_HASH(data + 64 * 9, 64 * 17, 0, Data(digest), 32, kSm3Middle);
  SM3_HASH(data + 64 * 26, size - 64 * 26, size, Data(digest), 32, kSm3Finish);
  EXPECT_EQ(digest, openssl.output);

  sm3_context context;
  SM3_Init(&context);
  // Pieces of 1, 8, 29, 92, 281 and 848 bytes leave the buffer filled to different levels; the
  // last piece is cut to the 1374 bytes that remain.
  for (uint32_t at = 0, piece = 1; at < size; at += piece, piece = piece * 3 + 5) {
    SM3_Update(&context, data + at, std::min(piece, size - at));
  }
  SM3_Final(Data(digest), 32, &context, size);
  EXPECT_EQ(digest, openssl.output);

  // The digest written over the message it is made of.
  std::string in_place = buffer;
  // Overlap is allowed here because the whole message has been folded before the digest is
  // written.
  SM3_HASH(Data(in_place) + 1, 0, size, Data(in_place) + 1, 32, kSm3OneShot);
  EXPECT_EQ(in_place.substr(1, 32), openssl.output);
}

TEST(Sm3, UnrolledCompressionAgreesWithThePlainOne) {
  const std::string block = Message(64);
  sm3_context plain, unrolled;
  SM3_Init(&plain);
  SM3_Init(&unrolled);
  std::memcpy(plain.block, block.data(), 64);
  SM3_compress(&plain);
  // Exactly one block is folded at once with nothing left over, so the two chaining values can be
  // compared without any padding.
  SM3_Update(&unrolled, Data(block), 64);
  EXPECT_EQ(std::memcmp(plain.chaining_value, unrolled.chaining_value, 32), 0);
}

TEST(Sm3, HmacMatchesOpenSslWholeAndInPieces) {
  const std::string message = Message(150);
  // A key of 1 byte is filled up with zeros, 64 bytes fill the key block exactly, and 65 is the
  // first size that is hashed down.
  for (size_t key_size : {1, 64, 65}) {
    const std::string key(key_size, 'k');
    const auto openssl =
        test_support::RunCommand({"openssl", "dgst", "-sm3", "-binary", "-hmac", key}, message);
    std::string mac(32, 0);
    SM3_MAC(Data(key), key_size, Data(message), 150, 150, Data(mac), 32, kSm3OneShot);
    EXPECT_EQ(mac, openssl.output);
    SM3_MAC(Data(key), key_size, Data(message), 64, 0, Data(mac), 32, kSm3Start);
    SM3_MAC(Data(key), key_size, Data(message) + 64, 64, 0, Data(mac), 32, kSm3Middle);
    // The total is the 150 bytes of data; SM3_MAC adds the key block itself.
    SM3_MAC(Data(key), key_size, Data(message) + 128, 22, 150, Data(mac), 32, kSm3Finish);
    EXPECT_EQ(mac, openssl.output);
  }
}

TEST(Sm3, WritesNoMoreThanAskedAndNothingWhenRefused) {
  const std::string message = Message(65);
  const std::string untouched(33, 'x');
  std::string out = untouched;
  const struct {
    // 65 bytes are not whole blocks, which rules out the first and middle pieces, and 4 is one
    // past the last mode.
    uint32_t out_len, mode;
  } refused[] = {{0, kSm3OneShot}, {33, kSm3OneShot}, {32, kSm3Start}, {32, kSm3Middle}, {32, 4}};
  for (const auto& [out_len, mode] : refused) {
    EXPECT_EQ(SM3_HASH(Data(message), 65, 65, Data(out), out_len, mode), -1);
    EXPECT_EQ(SM3_MAC(Data(message), 4, Data(message), 65, 65, Data(out), out_len, mode), -1);
  }
  EXPECT_EQ(out, untouched);
  SM3_HASH(Data(message), 65, 65, Data(out), 16, kSm3OneShot);
  // The tail of the buffer must keep its old bytes, which shows that a short digest stops at the
  // requested length.
  EXPECT_EQ(out, Digest(message).substr(0, 16) + untouched.substr(16));
}

}  // namespace
