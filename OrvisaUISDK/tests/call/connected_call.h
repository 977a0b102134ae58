#pragma once

#include "ConferenceManager/conference_service.h"
#include "call/call_fixture.h"
#include "support/local_meeting.h"

namespace client_mirel {

inline constexpr char kLeft[] = "OnLeaveMeeting|meeting-1|7|leave by user click";

class ConnectedCall : public CallFixture {
 protected:
  // The conference service's threads must end before the servers do.
  ~ConnectedCall() override { Quit(); }

  static OVConferenceService& service() { return *MainVoipManager::current()->conferenceService(); }

  void Join() {
    config_.mute_video = !call_.isVideo;
    sdk().JoinVoip(gui_, config_);
    WaitFor("OnEnterRoomSuccess|0|meeting-1");
  }

  /// Places a call that the host reports as answered.
  QWidget& Connect() {
    PlaceCall();
    Join();
    Relay("joinMeeting");
    return Window(route::kVoipMain);
  }

  void PeerArrives(const std::string& devices = test_support::LocalMeeting::kGuestDevices) {
    OVUISDK::OVUISDKMeetingConfig config = room_.Config("peer");
    config.mute_video = !call_.isVideo;
    peer_ = std::make_unique<test_support::MeetingGuest>(config, devices);
    // The participant comes before the stream type; a host that reads them in another order sees "peer" as
    // the type.
    WaitFor("OnVoipPeerStreamReady|meeting-1|user-peer|peer|");
    EXPECT_THAT(host_.Calls("OnVoipPeerStreamReady"), testing::Contains(testing::EndsWith("|peer|main")));
  }

  /// Makes the incoming call join `meeting_uuid` while it rings.
  void JoinWhileRinging(const std::string& meeting_uuid) {
    call_.join_directly = true;
    call_.meeting_uuid = meeting_uuid;
    call_.client_appid = config_.client_appid;
    call_.meeting_token = config_.meeting_token;
    call_.member_uuid = config_.member_uuid;
    call_.meeting_domain = config_.meeting_domain;
    ReceiveCall();
    ASSERT_TRUE(test_support::ProcessEventsUntil([] { return service().OwnClient(); }));
  }

  /// Waits until the window shows "red", "blue" or "dark" in the middle of a part of it.
  [[nodiscard]] static bool Paints(QWidget& window, const char* part, const std::string& color) {
    const QWidget* area = window.findChild<QWidget*>(part);
    return test_support::ProcessEventsUntil([&] {
      const QPoint point(area->width() / 4, area->height() * 2 / 5);
      const QColor seen = test_support::ColorAt(window, area->mapTo(&window, point));
      return color == (seen.red() > 100 ? "red" : seen.blue() > 100 ? "blue" : "dark");
    });
  }

  [[nodiscard]] bool ServerSays(const char* state, int value) {
    return test_support::ProcessEventsUntil([&] {
      return room_.Order("members", {{"meeting", config_.meeting_uuid}})["me"][state] == value;
    });
  }

  /// A second close hides the window at once, and the end of the call that the first began goes on.
  void CloseTwiceAndAwaitTheEnd(QWidget& window) {
    const QPointer<QWidget> alive = &window;
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    WaitFor("OnUIClosed");
    EXPECT_THAT(host_.Calls(), testing::Contains(kLeft));
    EXPECT_TRUE(test_support::ProcessEventsUntil([&] { return !alive; }));
  }

  static void DismissToast(QWidget& window) { window.findChild<QWidget*>("toast_ui_widget")->hide(); }

  test_support::LocalMeeting room_;
  OVUISDK::OVUISDKMeetingConfig config_ = room_.Config("me");
  std::unique_ptr<test_support::MeetingGuest> peer_;
};

}  // namespace client_mirel
