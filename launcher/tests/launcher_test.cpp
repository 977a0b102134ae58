#include <gmock/gmock.h>

#include <filesystem>

#include "base/file_util.h"
#include "testing/child_process.h"
#include "testing/paths.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class Launcher : public testing::Test {
 protected:
  Launcher() {
    fs::create_directories(bin_);
    Install("launcher_under_test", "sarvane");
    Install("liblauncher_test_host.so", "application_sarvane.so");
    Install("liblauncher_test_cleaner.so", "tidyhelper.so");
  }

  void Install(const std::string& built, const std::string& name) {
    fs::copy_file(test_support::TestBinPath(built), bin_ / name, fs::copy_options::overwrite_existing);
  }

  test_support::CommandResult Run(std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.begin(), bin_ / "sarvane");
    return test_support::RunCommand(arguments, "", {{"HOME=/home/user"}, elsewhere_.path().value(), true});
  }

  test_support::TempDir root_;
  test_support::TempDir elsewhere_;
  // Longer than a fixed 255-byte buffer would hold.
  const std::string install_ = std::string(200, 'a') + "/" + std::string(200, 'b');
  const fs::path bin_ = root_.Path(install_ + "/bin").value();
};

TEST_F(Launcher, HandsTheHostItsArgumentsAndThePathService) {
  const auto [exit_code, output] = Run({"one", "two words"});

  EXPECT_EQ(exit_code, 0);
  EXPECT_THAT(output,
              HasSubstr("arguments=one|two words|\nunnamed logs=/home/user/log\nlogs=/home/user/pkg/log\n"));
  EXPECT_THAT(output, HasSubstr("using=" + bin_.string() + "//\n"));
  EXPECT_THAT(output, HasSubstr("general=" + bin_.string() + "/Resources/general.ini\n"));
  EXPECT_THAT(output, testing::Not(HasSubstr("argc"))) << "nothing is echoed without a log folder";
}

TEST_F(Launcher, TheHostStaysLoadedUntilTheProcessEnds) {
  EXPECT_THAT(Run().output, testing::EndsWith("still loaded\n"));
}

TEST_F(Launcher, TheVersionIsTheFilesFirstWordOrTheDefault) {
  EXPECT_THAT(Run().output, testing::AllOf(HasSubstr("!fs.open"), HasSubstr("version=1.0.0.1\n")));
  root_.Write(install_ + "/version", " \n");
  EXPECT_THAT(Run().output, testing::AllOf(HasSubstr("!IsValidVersion"), HasSubstr("version=1.0.0.1\n")));
  root_.Write(install_ + "/version", " 3.1.4 build7\n");
  EXPECT_THAT(Run().output, HasSubstr("version=3.1.4\n"));
}

TEST_F(Launcher, OnlyAnArgumentBeginningWithTheSwitchStartsTheCleaner) {
  EXPECT_THAT(Run({"a", "b", "--type=cleaner"}).output, HasSubstr("role=cleaner"));
  EXPECT_THAT(Run({"--type=cleaner2"}).output, HasSubstr("role=cleaner"));
  EXPECT_THAT(Run({"sarvane://open?file=--type=cleaner"}).output, HasSubstr("role=host"));
}

TEST_F(Launcher, AMissingLibraryOrEntryPointIsAFailure) {
  Install("liblauncher_test_empty.so", "application_sarvane.so");
  const auto without_entry = Run();
  EXPECT_EQ(without_entry.exit_code, 1);
  EXPECT_THAT(without_entry.output, HasSubstr("RunMain"));

  fs::remove(bin_ / "application_sarvane.so");
  const auto without_library = Run();
  EXPECT_EQ(without_library.exit_code, 1);
  EXPECT_THAT(without_library.output, HasSubstr("application_sarvane.so: cannot open"));
}

TEST_F(Launcher, TakesNoLibraryFromTheWorkingFolder) {
  elsewhere_.Write("libsodium.so.23", "not a library");
  EXPECT_EQ(Run().exit_code, 0);
}

TEST_F(Launcher, LogsTheCommandLineToAPrivateDatedFile) {
  base::CreateDirectory(elsewhere_.Path("log"));
  const std::string echoed = Run({"--type=renderer"}).output;

  const auto files = base::ListDirectory(elsewhere_.Path("log"));
  ASSERT_FALSE(files.empty());
  std::string log;
  for (const base::FilePath& file : files) {
    EXPECT_THAT(file.value(), testing::ContainsRegex("/cef_debug_[0-9]{4}_[0-9]{2}_[0-9]{2}\\.log$"));
    EXPECT_EQ(fs::status(file.value()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    log += elsewhere_.Read("log/" + file.BaseName().value());
  }
  std::string pattern;
  for (const char* text :
       {"={33}", "argc = 2", " argc\\[0] = /[^\n]*/sarvane", " argc\\[1] = --type=renderer",
        " s = --type=renderer", " s = --type=renderer", " -{33}"}) {
    pattern += std::string("\\[[0-9]+ [1-2]?[0-9]:[1-5]?[0-9]:[1-5]?[0-9]] ") + text + "\n";
  }
  EXPECT_THAT(log, testing::MatchesRegex(pattern));
  EXPECT_THAT(echoed, testing::StartsWith(log));
}

}  // namespace
