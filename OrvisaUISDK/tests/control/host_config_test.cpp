/*
 * Checks the meeting's rules in both directions: a received message or a new configuration must
 * reach the screens, and a switch used by the host must go out as OnUpdateMeetingConfig. Receive
 * plays the incoming message, Act plays a press on a screen, and host_ records what goes out. The
 * user is member 1, so host_user_id decides before Enter whether the user is the host.
 */
#include "control/meeting_fixture.h"
#include "manager/toast_text.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using HostConfigTest = MeetingFixture;

TEST_F(HostConfigTest, MessagesCountOnlyInTheRoomAndWithItsCode) {
  Join();
  // Comes after Join but before the room has been entered, so it must have no effect; the next
  // message is dropped for its foreign room code.
  Receive("allNoTalk", "on");
  service().NotifyEnterRoomSuccess();
  manager().actionMeetingConfig("", "allNoTalk", "on", "another meeting");
  EXPECT_THAT(toolbar_->Take(property::kNoTalk), IsEmpty());

  Receive("allNoTalk", "on", "0");
  // The value is compared with its case: "on" gives no_talk:true, "ON" gives no_talk:false.
  Receive("allNoTalk", "ON");
  EXPECT_THAT(toolbar_->TakeTexts(property::kNoTalk), ElementsAre("{no_talk:true; }", "{no_talk:false; }"));
}

TEST_F(HostConfigTest, NewRulesReachAMembersScreens) {
  Enter(2);
  config_.need_apply_talk = config_.all_no_talk = config_.allow_invite_others = true;
  config_.all_member_speech = true;
  config_.lock_user_id = "2";
  manager().updateHostConfig(config_);

  EXPECT_THAT(toolbar_->TakeTexts(property::kNeedApplyTalk),
              ElementsAre("{is_master:false; need_apply_talk:true; }"));
  EXPECT_THAT(panel_->TakeTexts(property::kCanInvite), ElementsAre("{can_invite:true; is_mater:false; }"));
  // Speaking is barred for all but can be applied for, and the two rules together give "apply".
  EXPECT_EQ(manager().getMuteConfirmConfig(), "apply");
  EXPECT_EQ(PollGrid(), "0:2:1 2");
}

TEST_F(HostConfigTest, OnlyTheHostSwitchesRules) {
  const struct {
    int action;
    const char* payload_key;
    std::string message;
  } cases[] = {
      {tool_panel_action::kMeetingToolSpeaker, "open_speaker", "allMemberSpeech"},
      {tool_panel_action::kMeetingToolMute, "member_mute", "allNoTalk"},
      {tool_panel_action::kMeetingToolAutoMute, "member_automute", "newMemberNoVoice"},
      {tool_panel_action::kMeetingToolAllowInvite, "allow_invite", "allowInviteOthers"},
      {tool_panel_action::kMeetingToolAllowCall, "allow_call", "allowCallOthers"},
      {tool_panel_action::kMeetingToolLive, "open_live", "meetingToLive"},
      {tool_panel_action::kMeetingToolRecord, "record_open", "meetingRecord"},
  };
  for (const bool host : {false, true}) {
    config_.host_user_id = host ? "1" : "2";
    Enter(2);
    std::vector<std::string> expected;
    for (const auto& row : cases) {
      switches_->Act(row.action, {{row.payload_key, false}});
      // The payload value false becomes "off". For a member who is not the host the list stays
      // empty, so a press must send nothing at all.
      if (host) expected.push_back("OnUpdateMeetingConfig|room||" + row.message + "|off|");
    }
    EXPECT_EQ(host_.Calls(), expected);
    // Ends the meeting so that the next round can enter again in the other role.
    window_->Act(main_action::kMeetingExit, {{"ret", 0}});
    CloseWindow();
  }
}

TEST_F(HostConfigTest, ARefusedStopLeavesTheBroadcastOn) {
  config_.host_user_id = "1";
  config_.meeting_to_live = true;
  Enter(2);
  host_.on_call = [this](const std::string& call) {
    // The refusal arrives inside the host callback, before Act has returned, so the manager must
    // cope with being entered again from its own report.
    if (call.find("meetingToLive") != std::string::npos) Receive("meetingToLive", "fail");
  };
  switches_->Act(tool_panel_action::kMeetingToolLive, {{"open_live", false}});

  EXPECT_THAT(switches_->TakeTexts(property::kOperateFailBind), ElementsAre("{key:meetingToLive; }"));
  EXPECT_THAT(window_->TakeTexts(property::kLiveOpenStatus), ElementsAre("{live_open:true; }"));
  // The stored state must agree with the screens, as a window that opens later reads it from here.
  EXPECT_TRUE(manager().getMeetingInitInfo()->at("live_open").asBool());
  EXPECT_THAT(Toasts(), IsEmpty());
}

TEST_F(HostConfigTest, MuteAllCarriesThePolicy) {
  config_.host_user_id = "1";
  Enter(2);
  window_->Act(main_action::kAllMembersMicroMute, {{"micro_mute", false}, {"cancel_mute", "not_allow"}});
  // Member 2 counts as muted at once, without waiting for a message from the room.
  EXPECT_TRUE(Client(2)->audioMuted);
  // The policy not_allow turns into allNoTalk on and needApplyTalk off, and is also passed along
  // as the last argument.
  EXPECT_THAT(
      host_.Calls(),
      ElementsAre(R"(OnUpdateMeetingConfig|room||everyoneMute|{"meetingConfigs":[)"
                  R"({"key":"allMemberMicrophone","val":"off"},{"key":"newMemberNoVoice","val":"on"},)"
                  R"({"key":"allNoTalk","val":"on"},{"key":"needApplyTalk","val":"off"}]}|not_allow)"));
}

TEST_F(HostConfigTest, ADecisionKeepsLongIds) {
  Enter(1);
  panel_->Act(right_action::kDealApplyTalk,
              {{"result", 1}, {"member_ids", VariantArray{"90071992547409931", "abc"}}});
  // The id is above 2^53 and odd, so a detour through a double would change it. "abc" is no number
  // and becomes 0 in the JSON, while the plain list keeps its text.
  EXPECT_THAT(host_.Calls(),
              ElementsAre(R"(OnDealApplyTalk|room|id|{"memberIds":[90071992547409931,0],"val":1})"
                          "|1|90071992547409931,abc"));
}

TEST(ToastTextTest, TextsAreNoFormatsAndAreCutBetweenCharacters) {
  // Just the first %s is replaced; %n and the inserted %d stay plain text.
  EXPECT_EQ(FormatToast("%n %s and %s", "%d"), "%n %d and %s");
  EXPECT_EQ(FormatToast("no name", "x"), "no name");
  const std::string padding(253, 'a');
  // The character takes three bytes in UTF-8 and would bring the text to 256. It does not fit, so
  // it is dropped whole and not cut in the middle.
  EXPECT_EQ(FormatToast(padding + "%s", "\u4F1A"), padding);
}

}  // namespace
}  // namespace client_mirel
