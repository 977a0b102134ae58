/*
 * Checks the byte-order helpers and ByteReader, including fields of odd widths and reads past the
 * end. A reader asked for more than it has gives zeros and stays failed, so several fields can be
 * read before ok is looked at once.
 */
#include <gtest/gtest.h>

#include <limits>

#include "base/wire_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(WireBytes, NumbersGoOutAndComeBackMostSignificantByteFirst) {
  Bytes out;
  base::AppendBigEndian<std::uint8_t>(out, 0xfe);
  base::AppendBigEndian<std::uint16_t>(out, 0x0102);
  base::AppendBigEndian<std::uint32_t>(out, 0x8badf00d);
  base::AppendBigEndian<std::uint64_t>(out, 0x0123456789abcdef);
  EXPECT_EQ(
      out, (Bytes{0xfe, 0x01, 0x02, 0x8b, 0xad, 0xf0, 0x0d, 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}));

  base::ByteReader in(out.data(), out.size());
  EXPECT_EQ(in.Read<std::uint8_t>(), 0xfe);
  EXPECT_EQ(in.Read<std::uint16_t>(), 0x0102);
  EXPECT_EQ(in.Read<std::uint32_t>(), 0x8badf00du);
  EXPECT_EQ(in.Read<std::uint64_t>(), 0x0123456789abcdefu);
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(in.remaining(), 0u);
}

TEST(WireBytes, FieldsNarrowerThanTheirTypeKeepTheirByteOrder) {
  const Bytes wire = {0x0d, 0xf0, 0xad, 0x8b, 0x77};
  EXPECT_EQ(base::LoadLittleEndian<std::uint32_t>(wire.data()), 0x8badf00du);
  // The same three bytes, 0d f0 ad, read both ways: little-endian makes the last one the highest,
  // big-endian the first.
  EXPECT_EQ(base::LoadLittleEndian(wire.data(), 3), 0xadf00du);
  EXPECT_EQ(base::LoadBigEndian(wire.data(), 3), 0x0df0adu);
  // The fifth byte lies above 32 bits, so without a named type the result has to be wider.
  EXPECT_EQ(base::LoadLittleEndian(wire.data(), 5), 0x778badf00du);
  EXPECT_EQ(base::LoadBigEndian(wire.data(), 0), 0u);

  const struct {
    void (*store)(std::uint64_t, std::uint8_t*, std::size_t);
    Bytes expected;
  } kStores[] = {
      {base::StoreBigEndian<std::uint64_t>, {0x0a, 0x0b, 0x0c, 0xee}},
      {base::StoreLittleEndian<std::uint64_t>, {0x0c, 0x0b, 0x0a, 0xee}},
  };
  for (const auto& [store, expected] : kStores) {
    // The filler shows that storing three bytes leaves the fourth alone. The value's top byte,
    // 0xff, has no room and is dropped.
    Bytes out(4, 0xee);
    store(0xff0a0b0c, out.data(), 3);
    EXPECT_EQ(out, expected);
  }
}

TEST(WireBytes, AReadThatDoesNotFitSpoilsEveryLaterOne) {
  const Bytes bytes = {1, 2, 3, 4, 5};
  base::ByteReader in(bytes.data(), bytes.size());
  base::ByteReader head = in.Take(2);
  EXPECT_EQ(head.Read<std::uint16_t>(), 0x0102);
  EXPECT_EQ(head.Read<std::uint8_t>(), 0);
  EXPECT_FALSE(head.ok());

  // Take moved the reader past two of the five bytes, so three are left and four do not fit.
  EXPECT_EQ(in.Read<std::uint32_t>(), 0u);
  EXPECT_FALSE(in.ok());
  // A byte is still there to be read, yet the earlier failure makes this 0.
  EXPECT_EQ(in.Read<std::uint8_t>(), 0);
  EXPECT_EQ(in.Take(0).remaining(), 0u);
  EXPECT_FALSE(in.Take(0).ok());

  base::ByteReader huge(bytes.data(), bytes.size());
  // Moves the position off zero, so that adding the largest size to it would wrap round to 0: a
  // check written as position plus size would let the next call through.
  huge.Read<std::uint8_t>();
  EXPECT_EQ(huge.Take(std::numeric_limits<std::uint64_t>::max()).remaining(), 0u);
  EXPECT_FALSE(huge.ok());
}

}  // namespace
