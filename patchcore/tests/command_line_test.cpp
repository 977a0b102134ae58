#include <gtest/gtest.h>

#include "patchcore/patchcore.h"
#include "testing/child_process.h"
#include "testing/paths.h"

namespace {

TEST(CommandLine, ValuesRunToTheNextUnquotedSwitch) {
  const std::pair<const wchar_t*, std::map<std::wstring, std::wstring>> cases[] = {
      {L"-a b c -d", {{L"-a", L"b c"}, {L"-d", L""}}},
      {L"-a:/opt/x:y -b: z", {{L"-a", L"/opt/x:y"}, {L"-b", L"z"}}},
      {L"-a:-b", {{L"-a", L""}, {L"-b", L""}}},
      {L"-a x-y\t-c", {{L"-a", L"x-y\t-c"}}},
      {LR"(-a "x 'y -b' w" -c d)", {{L"-a", L"x 'y -b' w"}, {L"-c", L"d"}}},
      {LR"(-a "'x'" -b '"x"')", {{L"-a", L"'x'"}, {L"-b", L"x"}}},
      {LR"(-a "x -b)", {{L"-a", L"x -b"}}},
      {L"-a b -a", {{L"-a", L""}}},
      {L"my-b -a b ", {{L"-b", L""}, {L"-a", L"b"}}},
      {L"a b", {}},
  };
  for (const auto& [text, expected] : cases) {
    const CCmdLines parsed(text, L'-');
    std::map<std::wstring, std::wstring> found;
    for (const wchar_t* name : {L"-a", L"-b", L"-c", L"-d"}) {
      if (parsed.HasSwitch(name)) found[name] = parsed.GetSwitchValue(name);
    }
    EXPECT_EQ(found, expected) << Utils::ws2s(text);
  }
}

TEST(CommandLine, AQuotedValueSurvivesARestartOfTheProgram) {
  const auto result = test_support::RunCommand({test_support::TestBinPath("sample_updater"), "-restart"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output, "two -words apart\n");
}

TEST(CommandLine, ArgumentsOutsideTheLocaleAreReadAsUtf8) {
  const auto result = test_support::RunCommand(
      {test_support::TestBinPath("sample_updater"), "-echo", "更新", "a\xff"}, "", {{"LC_ALL=C"}});
  EXPECT_EQ(result.output, "更新 a\uFFFD\n");
}

}  // namespace
