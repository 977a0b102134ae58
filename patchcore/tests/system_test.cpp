#include <dlfcn.h>
#include <gmock/gmock.h>

#include <QString>
#include <csignal>
#include <filesystem>

#include "base/file_util.h"
#include "patchcore/patchcore.h"
#include "testing/child_process.h"
#include "testing/paths.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class System : public testing::Test {
 protected:
  System() { fs::current_path(dir_.path().value()); }
  ~System() override { fs::current_path("/"); }

  test_support::TempDir dir_;
};

TEST_F(System, AnEmptyPathFailsAndTouchesNothing) {
  dir_.Write("precious", "kept");
  for (const char* path : {"", static_cast<const char*>(nullptr)}) {
    EXPECT_FALSE(os::DeleteDir(path) || os::DirExist(path) || os::DeleteFile(path) ||
                 os::ForceCreateDir(path));
  }
  EXPECT_FALSE(os::CheckHasWritePrivileges(""));
  EXPECT_EQ(dir_.Read("precious"), "kept");
}

TEST_F(System, FilesAreMadeCopiedMeasuredAndDeleted) {
  EXPECT_TRUE(os::ForceCreateDir("a/b/") && os::DirExist("a/b"));
  EXPECT_TRUE(os::ForceCreateDir("a/c/file") && fs::is_regular_file("a/c/file"));
  EXPECT_TRUE(Utils::WriteFileText("a/text", "ab\0cd", 5) && os::CopyFile("a/text", "a/copy", true));
  EXPECT_EQ(Utils::ReadFileText("a/copy", INT32_MAX), "ab");
  EXPECT_EQ(Utils::ReadFileText("a/copy", 1), "a");
  EXPECT_FALSE(os::CopyFile("a/c/file", "a/copy", false));
  EXPECT_FALSE(Utils::WriteFileText("a/copy", "x", -1));
  EXPECT_EQ(os::GetFileSize("a/copy"), 5);
  EXPECT_FALSE(Utils::WriteFileText("/dev/full", "x", 1));

  fs::resize_file("a/copy", 5'000'000'000);
  EXPECT_EQ(os::GetFileSize("a/copy"), 5'000'000'000);
  EXPECT_TRUE(os::DeleteDir("a") && !os::FileExist("a"));
}

TEST_F(System, TheWriteProbeFollowsNoLinkAndLeavesNothing) {
  dir_.Write("precious", "kept");
  fs::create_directory("probed");
  fs::create_symlink("../precious", "probed/FD8F195D_8AAD_4613_A0C9_627DD9419007.txt");

  EXPECT_TRUE(os::CheckHasWritePrivileges("probed"));
  EXPECT_FALSE(os::CheckHasWritePrivileges("missing"));
  EXPECT_TRUE(fs::is_empty("probed"));
  EXPECT_EQ(dir_.Read("precious"), "kept");
}

TEST_F(System, ProgramsAndLibrariesReportWhetherTheyCouldBeUsed) {
  fs::permissions(dir_.Write("count", "#!/bin/sh\necho $# > seen\nexit 3\n").value(), fs::perms::owner_all);
  EXPECT_TRUE(os::ExecuteProcess("./count", "", "", 0));
  EXPECT_EQ(dir_.Read("seen"), "0\n");
  EXPECT_TRUE(os::ExecuteProcess("./count", "a  b", "", 0));
  EXPECT_EQ(dir_.Read("seen"), "3\n");
  EXPECT_FALSE(os::ExecuteProcess("./missing", "", "", 0));

  EXPECT_NE(os::GetProcAddress("libm.so.6", "cos"), nullptr);
  EXPECT_EQ(os::GetProcAddress("libm.so.6", "missing"), nullptr);
}

std::vector<std::string> debug_lines;

TEST_F(System, AnEmptyLibraryNameIsTheProgramAndAFailureSaysWhy) {
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    debug_lines.push_back(text.toStdString());
  });
  // Leaves a message of its own with the loader, which no later line may show.
  ASSERT_EQ(::dlsym(RTLD_DEFAULT, "sarvane_missing_symbol"), nullptr);
  EXPECT_EQ(os::GetProcAddress("", "getpid"), ::dlsym(RTLD_DEFAULT, "getpid"));
  EXPECT_EQ(os::GetProcAddress("./missing.so", "cos"), nullptr);
  qInstallMessageHandler(nullptr);

  using testing::HasSubstr;
  EXPECT_THAT(debug_lines,
              testing::ElementsAre(HasSubstr("getpid"), HasSubstr("dlopen success"), HasSubstr("missing.so"),
                                   testing::ContainsRegex("dlopen failed +\\./missing\\.so: ")));
}

TEST_F(System, OnlyOneInstanceRunsUntilItIsKilledEvenIfItsChildLives) {
  const std::string updater = test_support::TestBinPath("sample_updater");
  const test_support::ProcessOptions options{{"XDG_DATA_HOME=", "HOME=" + dir_.path().value()}};
  const std::string pid_file = ".local/share/sample_updater/sarvane.pid";
  const auto start_another = [&] { return test_support::RunCommand({updater, "-lock"}, "", options).output; };

  test_support::ChildProcess first({updater, "-lock", "-stay"}, options);
  ASSERT_EQ(first.ReadLine(), "only");
  EXPECT_EQ(start_another(), "second\n");
  EXPECT_EQ(start_another(), "second\n") << "the second instance deleted the first one's file";
  EXPECT_EQ(test_support::RunCommand({"flock", "-n", pid_file, "true"}).exit_code, 1);

  first.WriteLine("child lives");
  ASSERT_EQ(first.ReadLine(), "child lives");
  first.Signal(SIGKILL);
  first.Wait();
  EXPECT_EQ(start_another(), "only\n");
  EXPECT_FALSE(fs::exists(pid_file));
}

}  // namespace
