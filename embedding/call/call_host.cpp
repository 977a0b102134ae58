// Usage: call_host LOG_FOLDER DOMAIN TOKEN MEETING MEMBER USER PEER_USER
// Calls PEER_USER in MEETING as MEMBER, prints "ready" and the four arguments of the first
// OnVoipPeerStreamReady, one a line, and leaves when its input ends. Two of them, each calling the other,
// make one call. Run it with QT_QPA_PLATFORM=offscreen.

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

constexpr auto kPatience = 60s;

class Host final : public QuietCallback {
 public:
  void OnInitMeetingSuccess() override {
    Tell([this] { ready_ = true; });
  }
  void OnEnterRoomSuccess(int32_t, Text) override {
    Tell([this] { entered_ = true; });
  }
  void OnVoipPeerStreamReady(Text meeting_uuid, Text peer_id, Text participant_uuid,
                             Text stream_type) override {
    Tell([&] {
      if (stream_.empty()) stream_ = {meeting_uuid, peer_id, participant_uuid, stream_type};
    });
  }

  /// False when it did not come in time.
  bool AwaitReady() {
    return Await([this] { return ready_; });
  }
  bool AwaitEntered() {
    return Await([this] { return entered_; });
  }
  /// Empty when it did not come in time.
  std::vector<std::string> AwaitStream() {
    Await([this] { return !stream_.empty(); });
    const std::lock_guard lock(mutex_);
    return stream_;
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
  template <typename Condition>
  bool Await(Condition condition) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, condition);
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool ready_ = false;
  bool entered_ = false;
  std::vector<std::string> stream_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) return 2;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const std::string code = "call";

  OVUISDK::OVUISDKVoipDlgParam call;
  call.meeting_code = code;
  call.peer_id = arguments[6];
  call.peer_name = arguments[6];
  call.self_id = arguments[5];
  call.self_name = arguments[5];
  call.isVideo = true;
  OVUISDK::OVUISDKGuiConfig gui;
  gui.meeting_code = code;
  OVUISDK::OVUISDKMeetingConfig meeting;
  meeting.client_appid = "call_host";
  meeting.meeting_domain = arguments[1];
  meeting.meeting_token = arguments[2];
  meeting.meeting_uuid = arguments[3];
  meeting.member_uuid = arguments[4];
  meeting.user_id = arguments[5];

  Host host;
  OVUISDK::OVUISDKMeetingMainWindow* sdk = OVUISDK::OVUISDKMeetingMainWindow::MeetingInstance(&host);
  std::thread driver([&] {
    if (host.AwaitReady()) {
      sdk->ShowVoipCallingDialog(call);
      sdk->JoinVoip(gui, meeting);
      // The host's messaging service tells the caller that the peer has taken the call.
      if (host.AwaitEntered()) sdk->UpdateMeetingConfig(call.peer_id, "joinMeeting", "", code);
      const std::vector<std::string> stream = host.AwaitStream();
      std::cout << (stream.empty() ? "no stream" : "ready") << '\n';
      for (Text argument : stream) std::cout << argument << '\n';
      std::cout.flush();
      for (std::string line; std::getline(std::cin, line);) {
      }
    }
    OVUISDK::OVUISDKMeetingMainWindow::Destroy();
  });
  sdk->InitMeeting("", arguments[0]);
  driver.join();
  OVUISDK::OVUISDKMeetingMainWindow::Destroy();
}
