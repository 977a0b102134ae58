#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "OrvisaUISDK/meeting_main_window.h"
#include "facade/member_batches.h"
#include "support/log_copy.h"
#include "support/recording_host.h"
#include "testing/temp_dir.h"
#include "testing/wait.h"

namespace OVUISDK {
namespace {

using test_support::WaitUntil;
using testing::ElementsAre;

class FacadeOwnApp : public testing::Test {
 protected:
  ~FacadeOwnApp() override { OVUISDKMeetingMainWindow::Destroy(); }

  OVUISDKMeetingMainWindow& sdk() { return *OVUISDKMeetingMainWindow::MeetingInstance(&host_); }

  void Start() {
    host_.Forget();
    gui_thread_ = std::thread([this, facade = &sdk()] {
      facade->InitMeeting(folder_.Path("missing.json").value(), folder_.path().value());
    });
    EXPECT_TRUE(WaitUntil([this] { return host_.Heard("OnInitMeetingSuccess"); }));
  }

  /// Closing a dialog while no other screen is open quits the UI.
  void Quit() {
    sdk().CloseVideoReserveStartDialog(false);
    gui_thread_.join();
  }

  test_support::TempDir folder_;
  test_support::RecordingHost host_;
  std::thread gui_thread_;
};

TEST_F(FacadeOwnApp, SessionsFollowOneAnotherAndCallsBetweenThemAreDropped) {
  for (const bool destroy : {true, false, true}) {
    sdk().TestCreateConference();
    Start();
    sdk().InitMeeting("", "");
    sdk().TestCreateConference();
    Quit();
    sdk().TestCreateConference();
    EXPECT_THAT(host_.Calls(),
                ElementsAre("OnInitMeetingSuccess", "OnTestCreateConference|1", "OnUIQuit", "OnUIClosed"));
    if (destroy) OVUISDKMeetingMainWindow::Destroy();
    EXPECT_EQ(pApp, nullptr);
  }
}

TEST_F(FacadeOwnApp, CallsDuringTheQuitReachNoManager) {
  Start();
  std::atomic<bool> stop{false};
  std::thread caller([&stop, facade = &sdk()] {
    while (!stop) {
      facade->TestCreateConference();
      facade->UpdateMembers(1, {OVUISDKMeetingMember()});
      facade->UpdateHostConfig({});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_TRUE(WaitUntil([this] { return host_.Heard("OnTestCreateConference"); }));
  Quit();
  stop = true;
  caller.join();

  const std::vector<std::string> calls = host_.Calls();
  EXPECT_THAT(std::vector(calls.end() - 2, calls.end()), ElementsAre("OnUIQuit", "OnUIClosed"));
}

TEST_F(FacadeOwnApp, TheLoggedConfigurationHoldsNoToken) {
  test_support::LogCopy log;
  OVUISDKMeetingConfig config;
  config.meeting_token = "top-secret";
  config.meeting_domain = "127.0.0.1";
  sdk().JoinMeeting({}, config);
  sdk().JoinVoip({}, config);
  EXPECT_THAT(log.text(), testing::HasSubstr(",meetingToken:***,meetingDomain:127.0.0.1,"));
  EXPECT_THAT(log.text(), testing::Not(testing::HasSubstr("top-secret")));
}

TEST(MemberBatchesTest, AListIsHandedOnWhenItsTotalIsReached) {
  const struct {
    int total;
    std::string batch;
    const char* handed_on;
  } kCalls[] = {
      {3, "a", nullptr}, {3, "b", nullptr}, {3, "c", "abc"},    {3, "ab", nullptr}, {2, "cd", "cd"},
      {2, "abc", "abc"}, {0, "", ""},       {-1, "a", nullptr}, {1, "b", "b"},
  };
  MemberBatches batches;
  for (const auto& call : kCalls) {
    MemberBatches::Members batch;
    for (const char id : call.batch) batch.emplace_back().user_id = id;
    const auto list = batches.Add(call.total, batch);
    ASSERT_EQ(list.has_value(), call.handed_on != nullptr) << call.total << call.batch;
    if (!list) continue;
    std::string ids;
    for (const OVUISDKMeetingMember& member : *list) ids += member.user_id;
    EXPECT_EQ(ids, call.handed_on);
  }
}

}  // namespace
}  // namespace OVUISDK
