#include "patchcore/md5.h"

#include <gtest/gtest.h>

#include "base/strings.h"
#include "testing/child_process.h"
#include "testing/temp_dir.h"

namespace {

std::string Md5Sum(const std::string& bytes) {
  return base::ToUpperASCII(test_support::RunCommand({"md5sum"}, bytes).output.substr(0, 32));
}

std::string HashAsFile(const std::string& bytes, bool strip) {
  const test_support::TempDir dir;
  return CMd5::GetMd5ForFile(dir.Write("file", bytes).value().c_str(), strip);
}

TEST(Md5, AgreesWithMd5sumAroundEveryPaddingBoundary) {
  EXPECT_EQ(CMd5::GetMd5ForString("abc", 3), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(CMd5::CreateWordKey("abc", 3), 0x98500190u);
  CMd5 reused;
  for (const size_t length : {0, 1, 55, 56, 63, 64, 65, 120, 200'001}) {
    std::string bytes;
    while (bytes.size() < length) bytes += static_cast<char>(bytes.size() * 131);
    const std::string expected = Md5Sum(bytes);
    EXPECT_EQ(HashAsFile(bytes, false), expected) << length;

    for (unsigned char byte : bytes) reused.Update(&byte, 1);
    std::string text = "md5=";
    reused.Final(text);
    EXPECT_EQ(text, "md5=" + expected);
  }
}

TEST(Md5, AFileThatCannotBeReadHasNoDigest) {
  for (const char* path : {"", "/", "/no/such/file"}) {
    EXPECT_EQ(CMd5::GetMd5ForFile(path, false) + CMd5::GetMd5ForFile(path, true), "") << path;
  }
}

TEST(Md5, StrippingDoesNotDependOnWhereBlocksEnd) {
  const std::string filler(70'000, 'x');
  const std::pair<std::string, std::string> cases[] = {
      {"a/*/" + filler + "**/b/", "ab/"},
      {"a // \"\nb // last", "a \nb "},
      {"\"a\\\"//" + filler + "\"/**/c", "\"a\\\"//" + filler + "\"c"},
      {"'/*' 1/2\"never" + filler, "'/*' 1/2"},
  };
  for (const auto& [text, stripped] : cases) {
    for (size_t before_boundary = 0; before_boundary < 6; ++before_boundary) {
      const std::string lead(65536 - before_boundary, ' ');
      EXPECT_EQ(HashAsFile(lead + text, true), Md5Sum(lead + stripped))
          << text.substr(0, 8) << before_boundary;
    }
  }
}

TEST(DelNote, KeepsAndPointsAtWhatIsStillOpen) {
  char* comment = nullptr;
  char* string = nullptr;
  const auto strip = [&](std::string& text) {
    return std::string(text.data(), DelNote(text.data(), text.data() + text.size(), &comment, &string, "", "",
                                            false, false));
  };
  std::string text = "a/*1*/b/*2";
  EXPECT_EQ(strip(text), "ab/*2");
  EXPECT_EQ(comment, &text[2]);
  EXPECT_EQ(string, nullptr);

  text = "//1\n\"x\" \"y//";
  EXPECT_EQ(strip(text), "\n\"x\" \"y//");
  EXPECT_EQ(comment, nullptr);
  EXPECT_EQ(string, &text[5]);
}

}  // namespace
