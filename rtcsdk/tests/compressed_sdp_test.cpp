/*
 * Tests the Base64 codec and zv_sdpGetDecodedString, which takes an SDP out of a JSON body and
 * inflates it if it is marked as compressed. The codec is checked with known pairs in both
 * directions and then with flags that decide where decoding stops. The SDP is compressed by
 * Python, so the inflating is tested against another program's output. Bodies that must be refused
 * are expected to give an empty string.
 */
#include "rtcsdk/compressed_sdp.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "rtcsdk/base64.h"
#include "testing/child_process.h"
#include "testing/paths.h"

namespace {

using nlohmann::json;
using OVRTCBase64::Base64;

TEST(Base64, MatchesTheVectorsOfRfc4648) {
  const std::pair<std::string, std::string> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {"\xfb\xff", "+/8="}};
  for (const auto& [bytes, text] : vectors) {
    // The old content shows that encoding replaces the string and does not append to it.
    std::string result = "stale";
    Base64::EncodeFromArray(bytes.data(), bytes.size(), &result);
    EXPECT_EQ(result, text);
    EXPECT_TRUE(Base64::DecodeFromArray(text.data(), text.size(), Base64::kStrict, &result, nullptr));
    EXPECT_EQ(result, bytes);
  }
}

TEST(Base64, FlagsDecideWhereDecodingStops) {
  // The bytes and the used length count even when decoding fails. In strict mode "Zm9v YmFy" stops
  // at the space with 4 characters used; with flags 0 the space is skipped and all 9 are used.
  // "Zh==" fails because h is 33, binary 100001, and its last four bits belong to no byte but are
  // not zero, unlike those of g, which is 32.
  const struct {
    std::string text;
    int flags;
    bool success;
    const char* bytes;
    std::size_t used;
  } cases[] = {
      {"Zm9v YmFy", Base64::kStrict, false, "foo", 4},
      {"Zm9v YmFy", 0, true, "foobar", 9},
      {"Zm9v\xffYmFy", 0, true, "foo", 4},
      {"Z=m9v!Yg=Fy", Base64::kParseAny, true, "foob\x01r", 11},
      {"Zg", Base64::kStrict, false, "f", 2},
      {"Zg=", 0, true, "f", 2},
      {"Zg==", Base64::kPadForbidden | Base64::kEndOfInput, false, "f", 2},
      {"Zh==", 0, false, "f", 4},
      {"Zh==", Base64::kEndAnywhere, true, "f", 4},
      {"A", 0, true, "", 1},
      {"B", 0, false, "", 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text + " with " + std::to_string(row.flags));
    std::string bytes;
    std::size_t used = 0;
    EXPECT_EQ(Base64::DecodeFromArray(row.text.data(), row.text.size(), row.flags, &bytes, &used),
              row.success);
    EXPECT_EQ(bytes, row.bytes);
    EXPECT_EQ(used, row.used);
  }
}

TEST(CompressedSdp, InflatesWhatPythonCompressedAndNothingMalformed) {
  std::string sdp = "v=0\r\n";
  for (int ssrc = 0; ssrc < 500; ++ssrc) sdp += "a=ssrc:" + std::to_string(ssrc) + " cname:x\r\n";
  const std::string packed =
      test_support::RunCommand(
          {test_support::kPython, "-c",
           "import sys, gzip, base64; "
           "sys.stdout.buffer.write(base64.b64encode(gzip.compress(sys.stdin.buffer.read())))"},
          sdp)
          .output;
  const auto jsep = [](const json& text, const json& gzip, const json& length) {
    return json{{"sdp", text}, {"gzip", gzip}, {"sdpLen", length}};
  };

  // The length is an upper bound: the exact size and 16 << 20 are accepted, one less than the real
  // size or one more than the limit is not. Without compression or with a null length the text
  // comes back unchanged. Eight Base64 characters hold at most six bytes, so cutting them damages
  // only the eight-byte trailer of the gzip data.
  const std::pair<json, std::string> cases[] = {
      {jsep(packed, true, sdp.size()), sdp},
      {jsep(packed, true, 16 << 20), sdp},
      {jsep(packed, false, sdp.size()), packed},
      {jsep(packed, true, nullptr), packed},
      {jsep(packed, true, sdp.size() - 1), ""},
      {jsep(packed, true, (16 << 20) + 1), ""},
      {jsep(packed, true, 1e18), ""},
      {jsep(packed, true, -1), ""},
      {jsep(packed, true, "9"), ""},
      {jsep(packed, "true", sdp.size()), ""},
      {jsep(packed.substr(0, packed.size() - 8), true, sdp.size()), ""},
      {jsep(7, false, 0), ""},
      {json::array({1}), ""},
  };

  for (const auto& [body, expected] : cases) {
    // Compared inside EXPECT_TRUE so that a failure prints 40 characters of the body and not the
    // whole SDP.
    EXPECT_TRUE(zv_sdpGetDecodedString(body) == expected) << body.dump().substr(0, 40);
  }
}

}  // namespace
