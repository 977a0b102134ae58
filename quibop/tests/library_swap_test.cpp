// Another process renames a library over the checked one while the check has it open. The kernel holds
// every open of the checked file until that process has answered, so the swap always lands in time.

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/wait.h>

#include "installation.h"
#include "quibop/mini_card_item.h"
#include "testing/child_process.h"
#include "testing/paths.h"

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

TEST_F(Installation, ALibrarySwappedAfterItsCheckHasOpenedItNeverRuns) {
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

  int ran = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string name = "round" + std::to_string(round);
    const std::string folder = folder_.Append("extensions/" + name).value();
    {
      const Swapper swapper(folder + "/plugin.so", folder + "/swapped_in.so");
      if (!swapper.running()) GTEST_SKIP() << "watching opens takes the capability CAP_SYS_ADMIN";
      EXPECT_TRUE(ById<IMiniCardItem>(name)) << name;
    }
    EXPECT_FALSE(base::PathExists(base::FilePath(folder + "/swapped_in.so"))) << "no swap in " << name;
    if (base::PathExists(folder_.Append("marker"))) ++ran;
    base::DeleteFile(folder_.Append("marker"));
  }
  EXPECT_EQ(ran, 0) << "the swapped-in library ran in " << ran << " of " << kRounds << " rounds";
}

}  // namespace
