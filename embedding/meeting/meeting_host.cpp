#include <malloc.h>

#include <condition_variable>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <thread>

#include "quiet_callback.h"  // an OVUISDKMeetingCallBack that does nothing

using namespace OVUISDK;

class Host final : public QuietCallback {
 public:
  void OnInitMeetingSuccess() override {
    const std::lock_guard lock(mutex_);
    ready_ = true;
    changed_.notify_all();
  }
  void WaitForInitMeetingSuccess() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return ready_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool ready_ = false;
};

int main() {
  // What the launcher does, without which the process keeps the free memory of every meeting: two arenas,
  // and up to 9 MiB free in each before it goes back to the system.
  mallopt(M_ARENA_MAX, 2);
  mallopt(M_TRIM_THRESHOLD, 9 << 20);
  mallopt(M_MMAP_THRESHOLD, 9 << 20);

  // Relative to the working directory, else to the executable's folder. The SDK shows keys for texts that it
  // cannot find, so a missing table is best caught here. This one comes with the stand-ins.
  const std::string table = "strings/en.json";
  const auto beside = std::filesystem::read_symlink("/proc/self/exe").parent_path() / table;
  if (!std::filesystem::exists(table) && !std::filesystem::exists(beside)) {
    std::cerr << "no " << table << " here or beside " << beside.parent_path().parent_path() << '\n';
    return 1;
  }

  Host callback;
  auto* sdk = OVUISDKMeetingMainWindow::MeetingInstance(&callback);
  std::thread ui([&] { sdk->InitMeeting(table, "logs"); });  // blocks until the UI quits
  callback.WaitForInitMeetingSuccess();
  std::cout << "ready" << std::endl;
  // Here a host joins, with sdk->JoinMeeting(gui_config, meeting_config), and waits for OnLeaveMeeting.
  OVUISDKMeetingMainWindow::Destroy();
  ui.join();
}
