/*
 * Runs the SDK facade through whole sessions the way a host does and checks which callbacks
 * arrive, in what order and on which thread. InitMeeting holds its thread until the UI ends, so a
 * test starts it on a thread of its own, works from the test thread, ends the UI and joins.
 * Destroy may come from the test, from a callback or from several threads, and the next
 * MeetingInstance call gives a facade again. The last test covers the collecting of member lists
 * that arrive in batches.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "OrvisaUISDK/meeting_main_window.h"
#include "facade/member_batches.h"
#include "support/log_copy.h"
#include "support/recording_host.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"
#include "testing/wait.h"

namespace OVUISDK {
namespace {

using test_support::WaitUntil;
using testing::ElementsAre;

class FacadeOwnApp : public testing::Test {
 protected:
  // The facade was given a pointer to host_, so it has to go first; a destructor body runs before
  // the members are destroyed.
  ~FacadeOwnApp() override { OVUISDKMeetingMainWindow::Destroy(); }

  // Asks for the instance on each use, because tests destroy it in between and a stored reference
  // would dangle.
  OVUISDKMeetingMainWindow& sdk() { return *OVUISDKMeetingMainWindow::MeetingInstance(&host_); }

  void Start() {
    host_.Forget();
    // The capture calls sdk() on the test thread, so the facade exists before the new thread runs.
    gui_thread_ = std::thread([this, facade = &sdk()] {
      facade->InitMeeting(folder_.Path("missing.json").value(), folder_.path().value());
    });
    EXPECT_TRUE(WaitUntil([this] { return host_.Heard("OnInitMeetingSuccess"); }));
  }

  /// Closing a dialog while no other screen is open quits the UI.
  void Quit() {
    sdk().CloseVideoReserveStartDialog(false);
    // Without the join the next Start would assign to a running std::thread, which terminates the
    // program.
    gui_thread_.join();
  }

  test_support::TempDir folder_;
  test_support::RecordingHost host_;
  std::thread gui_thread_;
};

TEST_F(FacadeOwnApp, SessionsFollowOneAnother) {
  // Covers a session after Destroy as well as one that uses the same facade again.
  for (const bool destroy : {true, false, true}) {
    Start();
    sdk().InitMeeting("", "");
    sdk().UpdateHostConfig({});
    Quit();
    sdk().UpdateHostConfig({});
    // The second InitMeeting and the updates during and after the session must add no callback to
    // these three.
    EXPECT_THAT(host_.Calls(), ElementsAre("OnInitMeetingSuccess", "OnUIQuit", "OnUIClosed"));
    if (destroy) OVUISDKMeetingMainWindow::Destroy();
    EXPECT_EQ(pApp, nullptr);
  }
}

// A host that relies on its own working directory or debugging port after the UI has ended must set them
// again: the SDK keeps what it set, as its page says.
TEST_F(FacadeOwnApp, TheWorkingDirectoryAndTheDebuggingPortStayAsTheUiSetThem) {
  namespace fs = std::filesystem;
  const test_support::ScopedEnv port("QTWEBENGINE_REMOTE_DEBUGGING", "9222");
  const fs::path host_folder = fs::current_path();
  fs::current_path(folder_.path().value());
  Start();
  Quit();
  const fs::path left = fs::current_path();
  // The working directory belongs to the whole process, so it is put back before the checks and
  // before other tests run.
  fs::current_path(host_folder);
  EXPECT_EQ(left, fs::read_symlink("/proc/self/exe").parent_path());
  EXPECT_STREQ(std::getenv("QTWEBENGINE_REMOTE_DEBUGGING"), "7777");
}

TEST_F(FacadeOwnApp, DestroyInsideACallbackEndsTheUiOnceTheCallbackHasReturned) {
  for (const std::string callback : {"OnUIClosed", "OnUIQuit", "OnInitMeetingSuccess"}) {
    host_.on_call = [callback](const std::string& line) {
      if (line == callback) OVUISDKMeetingMainWindow::Destroy();
    };
    Start();
    if (callback == "OnInitMeetingSuccess") {
      // Destroy has already ended the UI here. Quit would call sdk() and so create a new facade.
      gui_thread_.join();
    } else {
      Quit();
    }
    // Changed after the join, when the GUI thread can no longer be calling it.
    host_.on_call = nullptr;
    EXPECT_THAT(host_.Calls(), ElementsAre("OnInitMeetingSuccess", "OnUIQuit", "OnUIClosed")) << callback;
  }
  // The next facade starts a UI of its own.
  Start();
  Quit();
  EXPECT_THAT(host_.Calls(), ElementsAre("OnInitMeetingSuccess", "OnUIQuit", "OnUIClosed"));
}

TEST_F(FacadeOwnApp, ThreadsMayCreateAndDestroyTheFacadeAtOnce) {
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([this] {
      for (int round = 0; round < 500; ++round) {
        // Another thread may destroy the instance at any moment, so the pointer is compared with
        // null and not used.
        EXPECT_NE(OVUISDKMeetingMainWindow::MeetingInstance(&host_), nullptr);
        OVUISDKMeetingMainWindow::Destroy();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
}

TEST_F(FacadeOwnApp, AnswersReachTheCallingThreadBeforeTheCallReturns) {
  std::mutex mutex;
  std::map<std::string, std::thread::id> threads;
  host_.on_call = [&](const std::string& line) {
    // Callbacks arrive on the GUI thread as well as on the test thread, so the map needs the lock.
    const std::lock_guard lock(mutex);
    threads.emplace(line, std::this_thread::get_id());
  };
  sdk().TestCreateVoip();
  // No UI runs yet, and still the answer must be there when the call returns; the checks on
  // answers here do not wait, so a late one would make them fail.
  EXPECT_THAT(host_.Calls(), ElementsAre("OnTestCreateVoip|1"));

  Start();
  sdk().TestCreateConference();
  EXPECT_THAT(host_.Calls("OnTest"), ElementsAre("OnTestCreateConference|1"));
  sdk().ShowPrepareDialog({});
  sdk().TestCreateVoip();
  EXPECT_THAT(host_.Calls("OnSessionConflict"), ElementsAre("OnSessionConflict||0"));
  OVUISDKLiveDetail live;
  live.live_url = "url";
  sdk().JoinLive(live);
  sdk().UpdateVideoDefinition(2);
  sdk().JoinLive(live);
  EXPECT_THAT(host_.Calls("OnSessionConflict"), ElementsAre("OnSessionConflict||0", "OnSessionConflict||3"));

  OVUISDKMeetingMainWindow::Destroy();
  gui_thread_.join();
  // The handler refers to locals of this test, while host_ lives on into the fixture's destructor.
  host_.on_call = nullptr;
  EXPECT_THAT(host_.Calls("OnUI"), ElementsAre("OnUIQuit", "OnUIClosed"));
  for (const char* line :
       {"OnTestCreateVoip|1", "OnTestCreateConference|1", "OnSessionConflict||0", "OnSessionConflict||3"}) {
    EXPECT_EQ(threads[line], std::this_thread::get_id()) << line;
  }
}

TEST_F(FacadeOwnApp, CallsDuringTheQuitReachNoManager) {
  Start();
  std::atomic<bool> stop{false};
  // The pointer stays valid for the whole loop because Quit ends the UI but does not destroy the
  // facade.
  std::thread caller([&stop, facade = &sdk()] {
    while (!stop) {
      facade->TestCreateConference();
      facade->UpdateMembers(1, {OVUISDKMeetingMember()});
      facade->UpdateHostConfig({});
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  // Waits until calls get through, so that the quit falls among calls that are really being made.
  EXPECT_TRUE(WaitUntil([this] { return host_.Heard("OnTestCreateConference"); }));
  Quit();
  stop = true;
  caller.join();

  EXPECT_THAT(host_.Calls("OnUI"), ElementsAre("OnUIQuit", "OnUIClosed"));
}

TEST_F(FacadeOwnApp, TheLoggedConfigurationHoldsNoToken) {
  test_support::LogCopy log;
  OVUISDKMeetingConfig config;
  config.meeting_token = "top-secret";
  config.meeting_domain = "127.0.0.1";
  sdk().JoinMeeting({}, config);
  sdk().JoinVoip({}, config);
  // The token is masked while the domain next to it stays readable.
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
