// Another process renames a library over the checked one while the check has it open. The kernel holds
// every open of the checked file until that process has answered, so the swap always lands in time.

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "installation.h"
#include "quibop/mini_card_item.h"
#include "testing/child_process.h"
#include "testing/paths.h"
#include "testing/temp_dir.h"

namespace {

using nlohmann::json;

constexpr char kCardIid[] = "{F36B5681-AD28-4599-B8EE-296EBD5AFA8C}";
constexpr char kCardClass[] = "{7CB4C8DC-242A-4EFB-AE31-96B16E6CBF90}";
constexpr int kRounds = 5;

/// A process that, at the first open of `library`, renames `replacement` over it, and admits every open.
class Swapper {
 public:
  Swapper(const std::string& library, const std::string& replacement) {
    const base::ScopedFd group(::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY));
    if (!group.is_valid() ||
        ::fanotify_mark(group.get(), FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, library.c_str()) != 0) {
      return;
    }
    int stop[2];
    if (::pipe2(stop, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(stop[1]);
      Serve(group.get(), stop[0], library.c_str(), replacement.c_str());
    }
    ::close(stop[0]);
    stop_.reset(stop[1]);
  }

  ~Swapper() {
    stop_.reset();
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }

  bool running() const { return pid_ > 0; }

 private:
  // Only system calls: the child of a process that may have threads.
  [[noreturn]] static void Serve(int group, int stop, const char* library, const char* replacement) {
    bool swapped = false;
    pollfd waits[] = {{group, POLLIN, 0}, {stop, POLLIN, 0}};
    while (::poll(waits, 2, -1) > 0 && !(waits[1].revents & (POLLIN | POLLHUP))) {
      alignas(fanotify_event_metadata) char events[4096];
      const ssize_t length = ::read(group, events, sizeof events);
      auto* event = reinterpret_cast<fanotify_event_metadata*>(events);
      for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
        if (!swapped) swapped = ::rename(replacement, library) == 0;
        const fanotify_response allow = {event->fd, FAN_ALLOW};
        if (::write(group, &allow, sizeof allow) < 0) ::_exit(1);
        if (event->fd >= 0) ::close(event->fd);
      }
    }
    ::_exit(swapped ? 0 : 2);
  }

  pid_t pid_ = -1;
  base::ScopedFd stop_;
};

/// A btrfs file system of its own, mounted where only this thread and the processes that it starts see it.
class Btrfs {
 public:
  explicit Btrfs(const base::FilePath& folder) : root_(folder.Append("btrfs").value()) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      skip_reason_ = "a mount namespace of its own takes the capability CAP_SYS_ADMIN";
      return;
    }
    const std::string image = folder.Append("btrfs.img").value();
    const base::ScopedFd file(::open(image.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    if (!file.is_valid() || ::ftruncate(file.get(), kImageBytes) != 0 || !Run({"mkfs.btrfs", "-q", image})) {
      skip_reason_ = "btrfs-progs is not installed";
      return;
    }
    base::CreateDirectory(base::FilePath(root_));
    mounted_ = Run({"mount", "-o", "loop", image, root_});
    if (!mounted_) skip_reason_ = "this system cannot mount btrfs from a loop device";
  }

  ~Btrfs() {
    if (mounted_) ::umount2(root_.c_str(), MNT_DETACH);
  }

  const std::string& skip_reason() const { return skip_reason_; }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }

  /// Writes a new file, which takes the next inode number of its subvolume.
  static void Create(const std::string& path, const std::string& contents) {
    const base::ScopedFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    ASSERT_TRUE(file.is_valid() && base::WriteFileDescriptor(file.get(), contents)) << path;
  }

  static bool Run(const std::vector<std::string>& command) {
    try {
      return test_support::RunCommand(command, {}, {{}, "", true}).exit_code == 0;
    } catch (const std::exception&) {
      return false;
    }
  }

 private:
  static constexpr off_t kImageBytes = off_t{256} << 20;

  std::string root_;
  bool mounted_ = false;
  std::string skip_reason_;
};

// The loader maps the library by its path, so the swapped-in file is mapped and its constructors run; it must
// be told apart from the checked one and go before anything else of it is called.
TEST_F(Installation, ALibrarySwappedAfterItsCheckHasOpenedItIsRefusedAndUnloaded) {
  if (!Enter()) return;
  std::string checked;
  std::string swapped_in;
  base::ReadFileToString(base::FilePath(test_support::BinPath("minicard.so")), &checked);
  base::ReadFileToString(base::FilePath(test_support::TestBinPath("libmarker_plugin.so")), &swapped_in);
  const json manifest = {{"mainEntry", "plugin.so"},
                         {"libFileMD5", test_support::RunCommand({"md5sum"}, checked).output.substr(0, 32)}};
  for (int round = 0; round < kRounds; ++round) {
    const std::string name = "round" + std::to_string(round);
    Write("extensions/" + name + "/plugin.so", checked);
    Write("extensions/" + name + "/swapped_in.so", swapped_in);
    AddArtifact(name, manifest, kCardIid, json::array({{{"id", name}, {"clsid", kCardClass}}}));
  }
  manager_.SetLibFileVerifyEnable(true);
  ASSERT_TRUE(manager_.Load());

  for (int round = 0; round < kRounds; ++round) {
    const std::string name = "round" + std::to_string(round);
    const std::string library = folder_.Append("extensions/" + name + "/plugin.so").value();
    {
      const Swapper swapper(library, folder_.Append("extensions/" + name + "/swapped_in.so").value());
      if (!swapper.running()) GTEST_SKIP() << "watching opens takes the capability CAP_SYS_ADMIN";
      EXPECT_FALSE(ById<IMiniCardItem>(name)) << name;
    }
    ASSERT_FALSE(base::PathExists(folder_.Append("extensions/" + name + "/swapped_in.so")))
        << "no swap in " << name;
    EXPECT_FALSE(ById<IMiniCardItem>(name)) << name << " was taken at its second request";
    EXPECT_EQ(::dlopen(library.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr) << name << " is still loaded";
  }
  EXPECT_THAT(log_, testing::HasSubstr("because of library file was replaced after its check"));
}

// The loader finds an object that the process holds by the file now at the path as well as by its name, so a
// library that it holds, renamed over the checked one, comes back without anything being mapped; it is still
// another library than the checked one and must be refused as a swap.
TEST_F(Installation, ALibraryThatTheProcessHoldsSwappedInAfterTheCheckIsRefused) {
  if (!Enter()) return;
  std::string checked;
  std::string held;
  base::ReadFileToString(base::FilePath(test_support::BinPath("minicard.so")), &checked);
  base::ReadFileToString(base::FilePath(test_support::TestBinPath("libmarker_plugin.so")), &held);
  const auto md5 = [](const std::string& contents) {
    return test_support::RunCommand({"md5sum"}, contents).output.substr(0, 32);
  };
  Write("extensions/held/plugin.so", held);
  AddArtifact("held", {{"mainEntry", "plugin.so"}, {"libFileMD5", md5(held)}}, kCardIid,
              json::array({{{"id", "held"}, {"clsid", kCardClass}, {"isSingleton", false}}}));
  Write("extensions/card/plugin.so", checked);
  AddArtifact("card", {{"mainEntry", "plugin.so"}, {"libFileMD5", md5(checked)}}, kCardIid,
              json::array({{{"id", "card"}, {"clsid", kCardClass}, {"isSingleton", false}}}));
  manager_.SetLibFileVerifyEnable(true);
  ASSERT_TRUE(manager_.Load());
  ASSERT_TRUE(ById<IMiniCardItem>("held")) << log_;

  const std::string library = folder_.Append("extensions/card/plugin.so").value();
  const std::string link = folder_.Append("extensions/card/swapped_in.so").value();
  ASSERT_EQ(::link(folder_.Append("extensions/held/plugin.so").value().c_str(), link.c_str()), 0);
  {
    const Swapper swapper(library, link);
    if (!swapper.running()) GTEST_SKIP() << "watching opens takes the capability CAP_SYS_ADMIN";
    EXPECT_FALSE(ById<IMiniCardItem>("card")) << "the held library was taken for the checked one";
  }
  ASSERT_FALSE(base::PathExists(base::FilePath(link))) << "no swap";
  EXPECT_FALSE(ById<IMiniCardItem>("card")) << "taken at its second request";
  EXPECT_THAT(log_, testing::HasSubstr("because of library file was replaced after its check"));
  EXPECT_TRUE(ById<IMiniCardItem>("held")) << "the held library itself stays in use";
}

// Btrfs lists every mapped file under the device of the whole file system rather than its subvolume's, and
// numbers the inodes of each subvolume afresh: a file of another subvolume is told apart by its path alone.
TEST_F(Installation, OnBtrfsALibraryLoadsAndOneOfAnotherSubvolumeIsToldApart) {
  if (!Enter()) return;
  const Btrfs btrfs(folder_);
  if (!btrfs.skip_reason().empty()) GTEST_SKIP() << btrfs.skip_reason();
  std::string checked;
  std::string swapped_in;
  base::ReadFileToString(base::FilePath(test_support::BinPath("minicard.so")), &checked);
  base::ReadFileToString(base::FilePath(test_support::TestBinPath("libmarker_plugin.so")), &swapped_in);
  Btrfs::Create(btrfs.Path("plugin.so"), checked);
  ASSERT_TRUE(Btrfs::Run({"btrfs", "-q", "subvolume", "create", btrfs.Path("other")}));
  Btrfs::Create(btrfs.Path("other/plugin.so"), swapped_in);
  Btrfs::Create(btrfs.Path("intact.so"), checked);
  ASSERT_EQ(::symlink(btrfs.Path("other/plugin.so").c_str(), btrfs.Path("swapped_in.so").c_str()), 0);
  struct stat first {};
  struct stat other {};
  ASSERT_EQ(::stat(btrfs.Path("plugin.so").c_str(), &first), 0);
  ASSERT_EQ(::stat(btrfs.Path("other/plugin.so").c_str(), &other), 0);
  ASSERT_EQ(first.st_ino, other.st_ino) << "the subvolumes' first files should share their inode number";

  const std::string md5 = test_support::RunCommand({"md5sum"}, checked).output.substr(0, 32);
  for (const char* name : {"intact", "plugin"}) {
    AddArtifact(name, {{"mainEntry", std::string("../../btrfs/") + name + ".so"}, {"libFileMD5", md5}},
                kCardIid, json::array({{{"id", name}, {"clsid", kCardClass}, {"isSingleton", false}}}));
  }
  manager_.SetLibFileVerifyEnable(true);
  ASSERT_TRUE(manager_.Load());

  EXPECT_TRUE(ById<IMiniCardItem>("intact")) << log_;
  {
    const Swapper swapper(btrfs.Path("plugin.so"), btrfs.Path("swapped_in.so"));
    if (!swapper.running()) GTEST_SKIP() << "watching opens takes the capability CAP_SYS_ADMIN";
    EXPECT_FALSE(ById<IMiniCardItem>("plugin"));
  }
  ASSERT_FALSE(base::PathExists(base::FilePath(btrfs.Path("swapped_in.so")))) << "no swap";
  EXPECT_THAT(log_, testing::HasSubstr("because of library file was replaced after its check"));
}

// A package manager upgrades by renaming a new copy over each file. The process still holds the bridge that
// it linked, by a name that now leads to another file; the load hands that object back and maps nothing, so
// there is nothing that could have been swapped in.
TEST(Upgrade, TheBridgeThatTheHostHoldsServesItsPointsAfterANewCopyIsRenamedOverIt) {
  namespace fs = std::filesystem;
  const test_support::TempDir folder;
  fs::copy(test_support::SourcePath("quibop/sample"), folder.path().value(), fs::copy_options::recursive);
  for (const char* library : {"extbridge.so", "minicard.so", "quibop_chatmenu.so"}) {
    fs::copy_file(test_support::BinPath(library), folder.Path(library).value());
  }
  fs::copy_file(test_support::BinPath("extbridge.so"), folder.Path("new_extbridge.so").value());
  fs::copy_file(test_support::TestBinPath("upgrading_host"), folder.Path("host").value());

  constexpr const char* kPoints[] = {"host_navigator_item", "host_card_item", "host_sign_on"};
  std::vector<std::string> command = {folder.Path("host").value(), folder.Path("new_extbridge.so").value()};
  command.insert(command.end(), std::begin(kPoints), std::end(kPoints));
  const auto result = test_support::RunCommand(command, "", {{}, "", true});
  ASSERT_EQ(result.exit_code, 0) << result.output;
  EXPECT_THAT(result.output, testing::HasSubstr("served host_navigator_item\nserved host_card_item\n"
                                                "served host_sign_on\n"));
}

}  // namespace
