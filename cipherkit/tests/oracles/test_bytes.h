// Byte strings for the tests of the primitives and the protocol.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/hex.h"

namespace test_bytes {

using Bytes = std::vector<uint8_t>;

inline Bytes FromText(const std::string& text) { return {text.begin(), text.end()}; }
inline std::string ToText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

using test_support::FromHex;
using test_support::ToHex;

template <typename Record>
Bytes ImageOf(const Record& record) {
  const auto* start = reinterpret_cast<const uint8_t*>(&record);
  return {start, start + sizeof record};
}

inline Bytes Slice(const Bytes& bytes, size_t at, size_t size) {
  EXPECT_LE(at + size, bytes.size());
  return {bytes.begin() + at, bytes.begin() + at + size};
}

inline Bytes Join(std::initializer_list<Bytes> pieces) {
  Bytes joined;
  for (const Bytes& piece : pieces) joined.insert(joined.end(), piece.begin(), piece.end());
  return joined;
}

inline Bytes Flipped(Bytes bytes, size_t at) {
  bytes.at(at) ^= 1;
  return bytes;
}

inline Bytes Patched(Bytes bytes, size_t at, const Bytes& patch) {
  for (uint8_t byte : patch) bytes.at(at++) = byte;
  return bytes;
}

/// The same irregular bytes on every run.
inline Bytes Pattern(size_t size, uint32_t seed = 1) {
  Bytes bytes(size);
  for (uint8_t& byte : bytes) byte = (seed = seed * 1664525 + 1013904223) >> 24;
  return bytes;
}

/// What the openssl command writes for `input`; it has to succeed.
inline Bytes OpenSsl(std::vector<std::string> arguments, const Bytes& input = {}) {
  arguments.insert(arguments.begin(), "openssl");
  const auto result = test_support::RunCommand(arguments, ToText(input));
  EXPECT_EQ(result.exit_code, 0) << testing::PrintToString(arguments);
  return FromText(result.output);
}

inline Bytes OpenSslSm4(const std::string& mode, const Bytes& key, const Bytes& iv, const Bytes& input,
                        std::vector<std::string> options = {"-nopad"}) {
  options.insert(options.begin(), {"enc", "-sm4-" + mode, "-K", ToHex(key)});
  if (!iv.empty()) options.insert(options.end(), {"-iv", ToHex(iv)});
  return OpenSsl(options, input);
}

inline Bytes OpenSslSm3(const Bytes& input) { return OpenSsl({"dgst", "-sm3", "-binary"}, input); }

}  // namespace test_bytes
