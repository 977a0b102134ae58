#include "installation.h"

#include <filesystem>

#include "testing/child_process.h"
#include "testing/paths.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;

bool Installation::Enter() {
  if (std::getenv("QUIBOP_TEST_INSTALLED")) {
    manager_.RegisterLogger(this);
    by::com_ptr<IExtensionContext> context;
    by::CreateInstance(DllGetClassObject, CLSID_ExtensionContext, by::__uuid_s<IExtensionContext>::iid,
                       context.out());
    context->SetExtensionManager(&manager_);
    manager_.SetFoundationVersion("1");
    return true;
  }

  const test_support::TempDir folder;
  fs::copy(test_support::SourcePath("quibop/sample"), folder.path().value(), fs::copy_options::recursive);
  fs::copy_file(base::GetExecutablePath().value(), folder.Path("host").value());
  for (const char* plugin : {"extbridge.so", "minicard.so", "quibop_chatmenu.so"}) {
    fs::create_symlink(test_support::BinPath(plugin), folder.Path(plugin).value());
  }
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  const auto result =
      test_support::RunCommand({folder.Path("host").value(), std::string("--gtest_filter=*.") + test.name()},
                               "", {{"QUIBOP_TEST_INSTALLED=1"}, "", true});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_THAT(result.output, testing::HasSubstr("PASSED  ] 1 test"));
  return false;
}

void Installation::Write(const std::string& file, const std::string& contents) {
  base::CreateDirectory(folder_.Append(file).DirName());
  ASSERT_TRUE(base::WriteFileAtomically(folder_.Append(file), contents));
}

nlohmann::json Installation::Read(const std::string& file) {
  std::string text;
  base::ReadFileToString(folder_.Append(file), &text);
  return nlohmann::json::parse(text);
}

void Installation::AddArtifact(const std::string& name, nlohmann::json manifest, const std::string& iid,
                               const nlohmann::json& extensions) {
  manifest["extensionPoints"].push_back({{"id", name}, {"iid", iid}, {"extensions", extensions}});
  Write("extensions/" + name + "/manifest.json", manifest.dump());
  nlohmann::json config = Read("extensions/config.json");
  config["artifacts"].push_back(name);
  Write("extensions/config.json", config.dump());
}
