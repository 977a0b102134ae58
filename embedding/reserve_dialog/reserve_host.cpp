// Usage: reserve_host LOG_FOLDER HOST_TEXT...
// Opens the reserved-meeting dialog once for each text given as its meeting host, presses its start button,
// and prints one line for each start that the SDK reports, after a line with the record's size and the
// offsets of its three texts. Run it with QT_QPA_PLATFORM=offscreen. Built with OWN_DECLARATIONS, it declares
// the SDK's interface itself, as the documentation gives it, instead of including the SDK's headers.

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "quiet_callback.h"

namespace {

using Text = const std::string&;
using namespace std::chrono_literals;

constexpr auto kPatience = 20s;

class Host final : public QuietCallback {
 public:
  void OnInitMeetingSuccess() override {
    Tell([this] { ++ready_; });
  }
  void OnStartVideoReserve(Text id, Text code, int64_t meeting_host) override {
    Tell([&] { starts_.push_back(id + ' ' + code + ' ' + std::to_string(meeting_host)); });
  }

  /// False when it did not come in time.
  template <typename Condition>
  bool Await(Condition condition) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return condition(ready_, starts_); });
  }

 private:
  template <typename Change>
  void Tell(Change change) {
    {
      const std::lock_guard lock(mutex_);
      change();
    }
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  int ready_ = 0;
  std::vector<std::string> starts_;
};

// On the GUI thread, as every widget must be touched.
bool PressStart() {
  bool pressed = false;
  QMetaObject::invokeMethod(
      OVUISDK::pApp,
      [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
          auto* start = window->isVisible() && window->objectName() == "VideoReserveStartDialogUI"
                            ? window->findChild<QAbstractButton*>("start_button")
                            : nullptr;
          if (start && start->isVisible() && start->isEnabled() && !pressed) {
            start->click();
            pressed = true;
          }
        }
      },
      Qt::BlockingQueuedConnection);
  return pressed;
}

void PrintLayout() {
  const OVUISDK::OVUISDKReserveStartDlgParam param;
  const auto offset = [&](const std::string& field) {
    return reinterpret_cast<const char*>(&field) - reinterpret_cast<const char*>(&param);
  };
  std::cout << "layout " << sizeof param << ' ' << offset(param.meeting_id) << ' '
            << offset(param.meeting_code) << ' ' << offset(param.meeting_host) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  PrintLayout();
  Host host;
  OVUISDK::OVUISDKMeetingMainWindow* sdk = OVUISDK::OVUISDKMeetingMainWindow::MeetingInstance(&host);
  std::thread driver([&] {
    bool ok = host.Await([](int ready, const auto&) { return ready > 0; });
    for (int i = 2; ok && i < argc; ++i) {
      sdk->ShowVideoReserveStartDialog({"17", "482 913 605", argv[i]});
      // The dialog opens on the GUI thread, some time after the call has returned.
      const auto deadline = std::chrono::steady_clock::now() + kPatience;
      while (!PressStart() && (ok = std::chrono::steady_clock::now() < deadline)) {
        std::this_thread::sleep_for(10ms);
      }
      const std::size_t starts = i - 1;
      ok = ok && host.Await([&](int, const auto& seen) { return seen.size() >= starts; });
      sdk->CloseVideoReserveStartDialog(true);
    }
    host.Await([&](int, const auto& seen) {
      for (Text start : seen) std::cout << start << '\n';
      return true;
    });
    sdk->CloseVideoReserveStartDialog(false);
  });
  sdk->InitMeeting("", argv[1]);
  driver.join();
  OVUISDK::OVUISDKMeetingMainWindow::Destroy();
}
