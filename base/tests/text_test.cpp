/*
 * Checks the Base64, integer, UTF-8 and version helpers, largely through tables that set good
 * input beside input that must be refused.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/base64.h"
#include "base/strings.h"
#include "base/utf.h"
#include "base/version.h"

namespace {

TEST(Base64, MatchesTheRfcVectorsAndRefusesSloppyText) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}};
  std::string decoded;
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(base::Base64Encode(bytes), text);
    EXPECT_TRUE(base::Base64Decode(text, &decoded));
    EXPECT_EQ(decoded, bytes);
  }
  // In turn: missing padding, a newline for padding, a lone digit, padding between digits, and a
  // byte outside the alphabet.
  for (const char* text : {"Zg", "Zg=\n", "Z===", "Z=g=", "Zm9\xff"}) {
    EXPECT_FALSE(base::Base64Decode(text, &decoded)) << text;
  }
}

TEST(Numbers, ImperfectTextFailsButLeavesTheBestEffort) {
  // Each row gives the text, whether it is a number in full, and the value left behind: 12ab fails
  // but leaves 12, and an out-of-range number leaves the nearest int.
  const std::tuple<const char*, bool, int> cases[] = {{"42", true, 42},
                                                      {"+7", true, 7},
                                                      {"-7", true, -7},
                                                      {" 5", false, 5},
                                                      {"12ab", false, 12},
                                                      {"", false, 0},
                                                      {"+-1", false, 0},
                                                      {"9999999999", false, INT_MAX},
                                                      {"-9999999999", false, INT_MIN}};
  for (const auto& [text, exact, expected] : cases) {
    // No row expects -1, so a value that was never written would show.
    int value = -1;
    EXPECT_EQ(base::StringToInt(text, &value), exact) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(Utf8, ValidTextRoundTripsAndInvalidBytesAreReplaced) {
  EXPECT_EQ(base::UTF8ToWide("aé会😀"), L"aé会😀");
  EXPECT_EQ(base::WideToUTF8(L"aé会😀"), "aé会😀");
  // 0xe4 announces two more bytes that do not follow; only it is replaced, and the z is kept.
  EXPECT_EQ(base::UTF8ToWide("a\xe4z"), L"a\ufffdz");
  // An overlong zero, a surrogate, a code above 0x10ffff, and a character cut short.
  for (const char* text : {"\xc0\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe4\xbc"}) {
    EXPECT_FALSE(base::IsStringUTF8(text));
  }
}

TEST(Version, ComparesByNumberAndIgnoresTrailingZeros) {
  // As numbers 10 is above 9; compared as text, 1.9.9 would win.
  EXPECT_EQ(base::Version("1.10").CompareTo(base::Version("1.9.9")), 1);
  EXPECT_EQ(base::Version("1").CompareTo(base::Version("1.0.0")), 0);
  // The last is one more than 32 bits can hold.
  for (const char* text : {"", "1.", "1..2", "1.a", "-1", "4294967296"}) {
    EXPECT_FALSE(base::Version(text).IsValid()) << text;
  }
}

}  // namespace
