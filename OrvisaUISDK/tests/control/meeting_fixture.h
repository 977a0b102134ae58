/*
 * Gives the control tests a configured application and manager, a recording host and views that
 * record properties. Join configures the manager and opens the views, Enter adds participants and
 * a member list on top, and Receive and PollGrid then drive messages and grid polls. Application
 * and manager are shared instances, so the constructor prepares them and the destructor quits to
 * keep state from reaching the next test. After a meeting ends, CloseWindow comes before the next
 * Join.
 */
#pragma once

#include <gmock/gmock.h>

#include <QApplication>
#include <QTcpServer>
#include <memory>
#include <string>
#include <vector>

#include "ConferenceManager/conference_service.h"
#include "control/members.h"
#include "control/watching_view.h"
#include "manager/main_meeting_manager.h"
#include "manager/managers.h"
#include "meeting_application/meeting_application.h"
#include "meeting_application/screen_table.h"
#include "support/recording_host.h"
#include "support/ui.h"
#include "testing/scoped_env.h"
#include "testing/temp_dir.h"
#include "view/view_model/property_keys.h"
#include "view/view_model/view_model_actions.h"

namespace client_mirel {

/// The meeting manager with its real view models and conference service, behind screens that have
/// no widgets. The user is member 1. Unless `config_` is changed, the service dials a server that never
/// answers, and the test raises the service's notices itself.
class MeetingFixture : public testing::Test {
 protected:
  MeetingFixture() {
    using namespace route;
    // Registered under the real route names, so a screen that the manager opens by name turns out
    // to be a WatchingView that the test can inspect.
    for (const char* name : {kLoading, kMeeting, kLive, kVoipCaller, kVoipMain}) {
      RegisterWindow<ScreenController<WatchingView>>(name);
    }
    for (const char* name :
         {kPrepareDialog, kInvitationDialog, kReserveDialog, kMessageBox, kVoipCalleeDialog}) {
      RegisterDialog<WatchingView>(name);
    }
    // The last text has %n and a second %s. Only the first %s is filled, so a test sees "%nName 3
    // muted %s" for member 3.
    const base::FilePath strings = folder_.Write("en.json", R"({
      "meeting_toast_member_join_meeting": "%s joined",
      "meeting_toast_member_leave_meeting": "%s left",
      "meeting_toast_set_as_host": "%s is the host",
      "meeting_toast_host_close_microphone": "%n%s muted %s"})");
    app().initInstance(&host_, strings.value());
    // This is how quit() also takes the managers down; afterwards MainMeetingManager::current() is
    // null.
    app().setManagerTeardown(&DestroyManagers);
    manager().setOrvisaCallBack(&host_);
    manager().setOrvisaLogPath(folder_.path().value());

    // Without a port argument Qt picks a free one, so serverPort() can be read only after this
    // call. Nothing here answers a connection.
    silent_server_.listen(QHostAddress::LocalHost);
    gui_.meeting_code = "code";
    config_.client_appid = "app";
    config_.meeting_uuid = "room";
    config_.meeting_id = "id";
    config_.member_uuid = "key-1";
    config_.meeting_token = "token";
    config_.meeting_domain = "127.0.0.1:" + std::to_string(silent_server_.serverPort());
    config_.user_id = "1";
    // The user is an ordinary member by default. A test that needs the user as host sets "1"
    // before Join.
    config_.host_user_id = "2";
  }

  // Runs before the members are destroyed, while the host whose address was given to the
  // application and the manager still exists.
  ~MeetingFixture() override { app().quit(); }

  static MeetingApplication& app() { return MeetingApplication::Instance(); }
  static MainMeetingManager& manager() { return *MainMeetingManager::getInstance(); }
  // Dereferences the pointer, so it needs a meeting or a joined invitation. Where a meeting may
  // have ended, compare conferenceService() with null instead.
  static OVConferenceService& service() { return *manager().conferenceService(); }
  static OVFeedClient* Client(int number) { return service().GetClientWithUUID(Member(number).member_uuid); }

  // Copies config_ as it stands, so change that first. A later Join with the same meeting_uuid
  // takes over the room joined behind the dialog.
  OVUISDK::OVUISDKPrepareDlgParam Invitation() const {
    OVUISDK::OVUISDKPrepareDlgParam param;
    param.prepare_dialog_type = kPrepareInvitation;
    param.pre_create = true;
    param.meeting_code = gui_.meeting_code;
    param.user_id = config_.user_id;
    param.meeting_uuid = config_.meeting_uuid;
    param.client_appid = config_.client_appid;
    param.meeting_token = config_.meeting_token;
    param.member_uuid = config_.member_uuid;
    param.meeting_domain = config_.meeting_domain;
    return param;
  }

  /// Does what the host and the meeting window do to start a meeting.
  void Join() {
    using namespace property;
    // Must precede the views, because opening a view acts on its view model at once.
    manager().initOrvisa(gui_, config_);
    Open(grid_, "MainMeetingCenterViewModel", {kUpdateMeetingInfo}, center_action::kInit);
    Open(share_, "MainMeetingShareViewModel", {kShareClient}, share_action::kInit);
    Open(panel_, "MainMeetingRightViewModel",
         {kUpdateMeetingInfo, kRemoveClientBind, kCanInvite, kMeetingTalkAppliedMember}, right_action::kInit);
    Open(toolbar_, "MeetingToolBarViewModel", {kNoTalk, kNeedApplyTalk, kMediaState}, toolbar_action::kInit);
    Open(switches_, "MeetingToolPanelViewModel", {kOperateFailBind}, tool_panel_action::kInit);
    // Opened last, as its first action joins the meeting; by then the other views are already
    // watching.
    Open(window_, "MainMeetingViewModel",
         {kEnterRoomSuccess, kLeaveRoomReason, kMeetingToast, kUpdateMeetingInfo, kGetMaster,
          kMeetingFinished, kUserRemoved, kLiveOpenStatus, kOpenCamera, kAppStopShare},
         main_action::kJoinMeeting);
  }

  static void Arrive(int number) {
    OVParticipant participant;
    participant.memberUUID = Member(number).member_uuid;
    service().AddParticipant(participant);
    // The roster learns of the participant through the event loop. A failed assertion returns from
    // this function only, so the caller goes on.
    ASSERT_TRUE(test_support::ProcessEventsUntil(
        [&] { return manager().roster().getClientWithUUID(participant.memberUUID); }));
  }

  /// Enters a room with the members 1 to `online`, while the next `calling` are being called.
  void Enter(int online, int calling = 0) {
    Join();
    service().NotifyEnterRoomSuccess();
    MainMeetingManager::Members members;
    for (int i = 1; i <= online; ++i) {
      Arrive(i);
      members.push_back(Member(i));
    }
    // Numbers continue after those online: Enter(2, 1) lists member 3 as calling, with no
    // participant in the room.
    for (int i = 1; i <= calling; ++i) members.push_back(Member(online + i, "calling"));
    manager().updateMeetingMemberList(members);
    // Discards the toasts and host calls of entering, so tests see just what follows. Other
    // watched properties stay until they are taken.
    Toasts();
    host_.Forget();
  }

  /// What the host does when the meeting window has closed.
  void CloseWindow() {
    app().disposeMainView();
    // Calls made while closing are dropped too, so check the host before closing.
    host_.Forget();
  }

  // An empty user_id suits messages for the whole room; orders to one member name that member's
  // user id.
  void Receive(const std::string& key, const std::string& value, const std::string& user_id = "") {
    manager().actionMeetingConfig(user_id, key, value, gui_.meeting_code);
  }

  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    // Taking empties the record, so a second call returns only toasts that came in between.
    for (const VariantPtr& toast : window_->Take(property::kMeetingToast)) {
      texts.push_back(toast->at("message").asConstString());
    }
    return texts;
  }

  /// One poll of the grid, as "grid type:main user:small users"; a share is marked by a star.
  std::string PollGrid() {
    grid_->Act(center_action::kMeetingUpdate);
    const std::vector<VariantPtr> updates = grid_->Take(property::kUpdateMeetingInfo);
    // Only the first update is read. None at all, or one without b_refresh, means that the grid
    // kept its layout.
    if (updates.empty() || !updates[0]->at("b_refresh").asBool()) return "unchanged";
    const auto name = [](const Variant& tile) -> std::string {
      // A null tile gives an empty name, so a grid without a main user reads "2::1 2".
      const auto* client = static_cast<const OVFeedClient*>(tile.asVoidPt());
      return client ? client->memberUserId + (client->isShareScreen() ? "*" : "") : "";
    };
    const Variant& grid = *updates[0];
    std::string text = grid.at("grid_type").dump() + ":" + name(grid.at("main_client")) + ":";
    for (const Variant& tile : grid.at("small_clients").asConstArray()) {
      // A space goes between names but not after the colon that opens the list.
      text += (text.back() == ':' ? "" : " ") + name(tile);
    }
    return text;
  }

  // Declared before the two environment settings, whose initial values use its path; members are
  // initialised in this order.
  test_support::TempDir folder_;
  test_support::ScopedEnv home_{"HOME", folder_.path().value()};
  // Reading the system's authorities can outlast a short test on a busy machine.
  test_support::ScopedEnv no_authorities_{"SSL_CERT_FILE", folder_.Write("none.pem", "").value()};
  QTcpServer silent_server_;
  test_support::RecordingHost host_;
  OVUISDK::OVUISDKGuiConfig gui_;
  OVUISDK::OVUISDKMeetingConfig config_;
  // Null until Join, which replaces them with new views for each meeting.
  std::shared_ptr<WatchingView> window_, grid_, share_, panel_, toolbar_, switches_;

 private:
  static void Open(std::shared_ptr<WatchingView>& view, const char* model,
                   const std::vector<std::string>& keys, int first_action) {
    view = std::make_shared<WatchingView>();
    // Watching starts before the first action, so properties raised by that action are recorded.
    view->Watch(model, keys);
    view->Act(first_action);
  }
};

}  // namespace client_mirel
