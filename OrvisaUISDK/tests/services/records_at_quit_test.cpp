#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "MeetingHttp/meeting_http.h"
#include "MeetingHttp/rlx_logger.h"
#include "OrvisaUISDK/meeting_main_window.h"
#include "support/local_meeting.h"
#include "support/recording_host.h"
#include "testing/paths.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"
#include "testing/wait.h"

namespace OVUISDK {
namespace {

using nlohmann::json;
using test_support::WaitUntil;

/// The SDK as a host runs it: `InitMeeting` on a thread of its own, which it leaves when the UI quits.
class RecordsAtQuitOwnApp : public testing::Test {
 protected:
  ~RecordsAtQuitOwnApp() override {
    OVUISDKMeetingMainWindow::Destroy();
    if (ui_.joinable()) ui_.join();
  }

  static OVUISDKMeetingMainWindow& sdk() { return *OVUISDKMeetingMainWindow::MeetingInstance(nullptr); }

  void Start() {
    host_.Forget();
    returned_ = false;
    OVUISDKMeetingMainWindow* const facade = OVUISDKMeetingMainWindow::MeetingInstance(&host_);
    ui_ = std::thread([this, facade] {
      facade->InitMeeting(folder_.Path("missing.json").value(), folder_.path().value());
      returned_ = true;
    });
    ASSERT_TRUE(WaitUntil([this] { return host_.Heard("OnInitMeetingSuccess"); }));
  }

  /// Waits until `InitMeeting` has returned.
  void Finish() {
    ASSERT_TRUE(WaitUntil([this] { return returned_.load(); }));
    ui_.join();
  }

  test_support::TempDir folder_;
  test_support::ScopedEnv home_{"HOME", folder_.path().value()};
  test_support::ScopedEnv cache_{"XDG_CACHE_HOME", test_support::TestBinPath("cache")};
  test_support::RecordingHost host_;
  std::thread ui_;
  std::atomic<bool> returned_{false};
};

/// What tells the records of a join apart: their "value" and the member that says why.
std::vector<std::string> Summaries(const json& records) {
  std::vector<std::string> summaries;
  for (const json& record : records) {
    std::string summary = record.value("value", "");
    for (const char* detail : {"cause", "url", "desc"}) {
      if (record.contains(detail)) summary += " " + record[detail].get<std::string>();
    }
    summaries.push_back(summary);
  }
  return summaries;
}

TEST_F(RecordsAtQuitOwnApp, AJoinThatFailsHasItsRecordsInTheStoreWhenInitMeetingReturns) {
  test_support::LocalMeeting meeting;
  OVUISDKMeetingConfig config = meeting.Config("me");
  config.meeting_id = "17";
  config.host_user_id = config.user_id;
  OVUISDKGuiConfig gui;
  gui.meeting_code = "482 913 605";
  OVUISDKMeetingMember me;
  me.user_id = config.user_id;
  me.member_uuid = config.member_uuid;
  me.display_name = "Morgan Ellis";
  me.accept_status = "online";
  host_.on_call = [me](const std::string& call) {
    if (call == "OnRequestMemberList") sdk().UpdateMembers(1, {me});
  };
  meeting.Order("create_meeting", {{"meeting", config.meeting_uuid}, {"master", config.user_id}});

  // The first meeting tells the SDK where the log store is.
  ASSERT_NO_FATAL_FAILURE(Start());
  sdk().JoinMeeting(gui, config);
  ASSERT_TRUE(WaitUntil([&] { return !meeting.Order("records", {{"value", "enterRoom"}}).empty(); }));
  OVUISDKMeetingMainWindow::Destroy();
  ASSERT_NO_FATAL_FAILURE(Finish());
  const size_t earlier = meeting.Order("records").size();

  meeting.Order("script", {{"message_type", "meetinginfo"},
                           {"patch", {{"responseCode", 500}, {"responseMsg", "busy"}}}});
  ASSERT_NO_FATAL_FAILURE(Start());
  sdk().JoinMeeting(gui, config);
  ASSERT_NO_FATAL_FAILURE(Finish());

  const json all = meeting.Order("records");
  const json records(all.begin() + static_cast<std::ptrdiff_t>(earlier), all.end());
  EXPECT_THAT(Summaries(records),
              testing::IsSupersetOf({"apiError meetingInfo", "leaveRoom NoAvailablService", "meetingStage"}));
  for (const json& record : records) {
    if (record.value("value", "") != "meetingStage") continue;
    const json stages = json::parse(record["stages"].get<std::string>());
    std::vector<std::string> names;
    for (const json& stage : stages["stages"]) names.push_back(stage["name"]);
    EXPECT_THAT(names, testing::IsSupersetOf({"meeting.ui.startJoin", "meeting.registerConfigs"}));
  }
}

/// A log store that takes connections and never says a word.
class SilentStore {
 public:
  SilentStore() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(socket_, 8) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "no listening socket";
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentStore() { ::close(socket_); }
  SilentStore(const SilentStore&) = delete;
  SilentStore& operator=(const SilentStore&) = delete;

  std::string TrackUrl() const { return "https://127.0.0.1:" + std::to_string(port_) + "/track?"; }
  /// Whether a client has connected; the connection stays waiting in the backlog.
  bool Called() const {
    pollfd waiting{socket_, POLLIN, 0};
    return ::poll(&waiting, 1, 0) == 1;
  }

 private:
  int socket_;
  int port_ = 0;
};

TEST_F(RecordsAtQuitOwnApp, AStoreThatNeverAnswersHoldsTheQuitUpOnlyForTheBound) {
  const SilentStore store;
  OVRLXLogger::GetInstance()->InitRLXLoggerWithParam(store.TrackUrl(), "meeting-1", "7", "me", "user-me",
                                                     "Ada", "pelmormeeting", "trace-1", "app", "");
  ASSERT_NO_FATAL_FAILURE(Start());
  // From a thread that ends: Qt keeps what it learns of a foreign thread until that thread has ended.
  std::thread([] { monitor::Action({{"value", "leaveRoom"}}); }).join();
  ASSERT_TRUE(WaitUntil([&] { return store.Called(); }));

  OVUISDKMeetingMainWindow::Destroy();
  // Well short of the 30 s after which the request itself would give up.
  EXPECT_TRUE(WaitUntil([this] { return returned_.load(); }, MeetingHttp::kLastRecordsBound * 5));
  ASSERT_NO_FATAL_FAILURE(Finish());
}

}  // namespace
}  // namespace OVUISDK
