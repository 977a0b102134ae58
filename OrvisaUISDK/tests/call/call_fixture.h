#pragma once

#include <QAbstractButton>
#include <QTest>

#include "manager/main_voip_manager.h"
#include "meeting_application/routes.h"
#include "support/meeting_window.h"

namespace client_mirel {

using Calls = std::vector<std::string>;

/// The real call screens behind the facade. The user is "user-me" and the peer "user-peer".
class CallFixture : public test_support::SdkFixture {
 protected:
  CallFixture() {
    call_.voip_text_2 = "tag";
    call_.meeting_code = gui_.meeting_code = "code";
    call_.self_id = "user-me";
    call_.self_name = "Morgan Ellis";
    call_.peer_id = "user-peer";
    call_.peer_name = Text("meeting_cancel") == "Cancel" ? "Priya Raman" : "欧阳晓明";
    call_.peer_info = Text("meeting_cancel") == "Cancel" ? "Office of the Treasury" : "财政局 预算处";
    call_.isVideo = true;
  }

  QWidget& PlaceCall() {
    call_.type = 0;
    sdk().ShowVoipCallingDialog(call_);
    return Window(route::kVoipCaller);
  }
  QWidget& ReceiveCall() {
    call_.type = 1;
    sdk().ShowVoipCallingDialog(call_);
    return Window(route::kVoipCalleeDialog);
  }
  void Relay(const std::string& key, const std::string& user_id = "user-peer") {
    sdk().UpdateMeetingConfig(user_id, key, "", call_.meeting_code);
  }

  /// Another open screen, so that the end of a call does not end the UI.
  void KeepUiAlive() { sdk().ShowVideoReserveStartDialog({}); }

  [[nodiscard]] static bool Says(const QWidget& window, const char* key) {
    return test_support::ProcessEventsUntil([&] { return Shows(window, Text(key)); });
  }

  /// Short for the screens that are made from now on.
  void ShortenTimeOut() { time_out_.emplace("SARVANE_QNLIVE_CALL_TIMEOUT_SECONDS", "5"); }

  OVUISDK::OVUISDKVoipDlgParam call_;
  OVUISDK::OVUISDKGuiConfig gui_;

 private:
  std::optional<test_support::ScopedEnv> time_out_;
};

}  // namespace client_mirel
