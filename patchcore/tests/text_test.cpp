#include <gtest/gtest.h>
#include <tinyxml.h>

#include <clocale>
#include <cmath>

#include "patchcore/patchcore.h"
#include "testing/child_process.h"
#include "testing/paths.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"

namespace {

std::string Python(const std::string& script, const std::string& input) {
  return test_support::RunCommand({test_support::kPython, "-c", "import sys\n" + script}, input).output;
}

TEST(Text, TrimsSplitsAndReplaces) {
  std::wstring wide = L"__a_";
  EXPECT_EQ(Utils::Rtrim(wide, L"_"), Utils::TRIM_TRAILING);
  EXPECT_EQ(Utils::Trim(wide, L"_"), Utils::TRIM_LEADING);
  EXPECT_EQ(Utils::Trim(wide, L"a"), Utils::TRIM_ALL);
  EXPECT_EQ(Utils::Ltrim(wide, L"a"), Utils::TRIM_NONE);

  const std::pair<const char*, std::vector<std::string>> splits[] = {
      {" a ,,\tb", {"a", "", "\tb"}}, {",", {"", ""}}, {" ", {}}, {"", {}}};
  for (const auto& [text, expected] : splits) {
    std::vector<std::string> parts = {"stale"};
    Utils::SplitString(text, ',', &parts);
    EXPECT_EQ(parts, expected) << text;
  }

  std::vector<std::wstring> untrimmed;
  Utils::SplitStringT<std::wstring>(L"a, b", L',', false, &untrimmed);
  EXPECT_EQ(untrimmed.at(1), L" b");

  std::string text = "-aaab";
  EXPECT_EQ(Utils::TrimStringT(text, "-", Utils::TRIM_ALL, &text), Utils::TRIM_LEADING);
  EXPECT_EQ(Utils::strReplace(text, "a", "aa"), 3);
  EXPECT_EQ(Utils::strReplace(text, "", "x"), 0);
  EXPECT_EQ(text, "aaaaaab");
}

TEST(Text, EncodingsAgreeWithPythonAndTolerateBrokenEscapes) {
  const std::string text = "a b/c~é更新%+";
  const std::string encoded =
      Python("import urllib.parse as p; print(p.quote_plus(sys.stdin.buffer.read()), end='')", text);
  EXPECT_EQ(Utils::UrlEncode(text), encoded);
  EXPECT_EQ(Utils::UrlDecode(encoded), text);
  EXPECT_EQ(Utils::UrlDecode("%1G%4"), " %4");
  EXPECT_EQ(Utils::HexStringToInt("0X123456789"), 0x12345678u);

  EXPECT_EQ(Utils::UnicodeToUTF8(Utils::GBKToUnicode(text)), text);
  EXPECT_THROW(Utils::s2ws("\xe6\x9b"), std::range_error);
  EXPECT_THROW(Utils::ws2s(std::wstring(1, 0x110000)), std::range_error);
  EXPECT_THROW(Utils::GBKToUTF8(nullptr), std::logic_error);
}

TEST(Xml, NumbersAreWholeAndUseAPointUnderADecimalCommaLocale) {
  const test_support::TempDir locales;
  test_support::RunCommand({"localedef", "-i", "de_DE", "-f", "ISO-8859-1", locales.Path("de_DE").value()});
  const test_support::ScopedEnv locale_path("LOCPATH", locales.path().value());
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE"));

  TiXmlDocument document;
  document.Parse("<u><!--size--><size><!--note--><b/>12</size></u>");
  TiXmlElement& root = *document.RootElement();
  EXPECT_EQ(Utils::GetXMLNumber(root, "size"), 12);
  Utils::SetXMLInt64(root, "size", INT64_MIN);
  Utils::SetXMLFloat(root, "share", 2.5f);
  Utils::SetXMLText(root, "name", "a<b");
  EXPECT_EQ(Utils::GetXMLInt64(root, "size"), INT64_MIN);
  EXPECT_EQ(Utils::GetXMLFloat(root, "share"), 2.5f);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_THROW(Utils::GetXMLText(root, nullptr), std::logic_error);
  EXPECT_THROW(Utils::SetXMLText(root, "never added", nullptr), std::logic_error);

  TiXmlPrinter printer;
  document.Accept(&printer);
  EXPECT_EQ(
      Python("import xml.etree.ElementTree as e; print(*(c.text for c in e.parse(sys.stdin).getroot()))",
             printer.CStr()),
      "-9223372036854775808 2.500000 a<b\n");
}

TEST(Sampling, HitsAboutTheGivenShareOfCalls) {
  int hits = 0;
  for (int i = 0; i < 10000; ++i) hits += Utils::IsHitGaiLv(20);
  EXPECT_NEAR(hits, 2000, 400) << "ten standard deviations";
  for (const float never : {0.005f, -1.f, -1e30f, std::nanf("")}) EXPECT_FALSE(Utils::IsHitGaiLv(never));
  for (const float always : {100.f, 1e30f}) EXPECT_TRUE(Utils::IsHitGaiLv(always));
}

}  // namespace
