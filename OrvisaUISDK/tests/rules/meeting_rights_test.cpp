#include "manager/meeting_rules/meeting_rights.h"

#include <gmock/gmock.h>

#include <deque>
#include <string>
#include <vector>

#include "Model/feed_client.h"
#include "control/members.h"
#include "manager/meeting_config_keys.h"

namespace client_mirel {
namespace {

using namespace MeetingConfigKeys;
using testing::ElementsAre;
using testing::IsEmpty;
using Notice = MeetingRights::Notice;

constexpr const char* kNoticeNames[] = {"invite", "call", "no talk", "apply"};

/// Member 3 is absent. Each notice and each effect on the user's media is written down as a line.
class MeetingRightsTest : public testing::Test {
 protected:
  MeetingRightsTest() {
    roster_.Merge({Member(1), Member(3, "calling")}, marks_);
    absent_ = roster_.offline().at(0);
  }

  std::vector<std::string> Told() { return std::move(told_); }

  MemberMarks marks_;
  MemberRoster roster_;
  OVFeedClient* absent_ = nullptr;
  OVFeedClient own_;
  bool is_host_ = false;
  PendingUpdates updates_;
  std::vector<std::string> told_;
  MeetingRights rights_{roster_, updates_, RecordingEffects()};

 private:
  MeetingRights::Effects RecordingEffects() {
    return {
        [this] { return is_host_; },
        [this] { return &own_; },
        [this](Notice notice, const VariantPtr& payload) {
          told_.push_back(std::string(kNoticeNames[static_cast<int>(notice)]) + " " + payload->dump());
        },
        [this](bool open) { told_.push_back(open ? "microphone opened" : "microphone closed"); },
        [this](bool muted) { told_.push_back(muted ? "marked muted" : "marked unmuted"); },
    };
  }
};

TEST_F(MeetingRightsTest, AMemberTakesTheRulesFromTheConfigurationAndTheHostOnlyTheAnnouncedOnes) {
  OVUISDK::OVUISDKMeetingConfig config;
  config.allow_invite_others = false;
  config.allow_call_others = false;
  config.all_no_talk = true;
  config.need_apply_talk = true;
  config.new_member_no_voice = true;

  rights_.LiftForHost();
  rights_.TakeFromConfig(config, true);
  EXPECT_TRUE(rights_.mayInvite() && rights_.mayCall());
  EXPECT_FALSE(rights_.noTalk() || rights_.mustApply());
  EXPECT_TRUE(rights_.newMembersMuted());
  EXPECT_EQ(rights_.muteConfirmPolicy(), kPolicyApply);

  rights_.TakeFromConfig(config, false);
  EXPECT_FALSE(rights_.mayInvite() || rights_.mayCall());
  EXPECT_TRUE(rights_.noTalk() && rights_.mustApply());
  const MemberMarks marks = rights_.marks();
  EXPECT_FALSE(marks.may_call);
  EXPECT_TRUE(marks.no_talk && marks.must_apply);
  EXPECT_THAT(Told(), IsEmpty());
}

TEST_F(MeetingRightsTest, TheMuteConfirmPolicyFollowsTheLastAnnouncement) {
  struct Case {
    bool all_no_talk;
    bool need_apply;
    const char* policy;
  };
  for (const Case& row : {Case{false, false, kPolicyAllow}, Case{false, true, kPolicyAllow},
                          Case{true, false, kPolicyNotAllow}, Case{true, true, kPolicyApply}}) {
    EXPECT_TRUE(rights_.RecordAnnounced(kAllNoTalk, row.all_no_talk));
    EXPECT_TRUE(rights_.RecordAnnounced(kNeedApplyTalk, row.need_apply));
    EXPECT_EQ(rights_.muteConfirmPolicy(), row.policy);
  }
  EXPECT_FALSE(rights_.RecordAnnounced(kAllowCallOthers, true));
  // Announcements bind only a later host; they change nothing for the user now.
  EXPECT_FALSE(rights_.noTalk() || rights_.mustApply());
}

TEST_F(MeetingRightsTest, AGrantedWordLastsUntilTheHostClosesTheMicrophoneOrSwitchesTheRule) {
  rights_.SetNeedApplyTalk(true);
  EXPECT_TRUE(own_.needApplyTalk);
  rights_.MicrophoneClosedByHost();
  EXPECT_THAT(Told(), ElementsAre("apply {is_master:false; need_apply_talk:true; }"));

  rights_.SetNoTalk(true);
  rights_.GrantTalk();
  EXPECT_FALSE(rights_.noTalk() || rights_.mustApply() || own_.noTalk || own_.needApplyTalk);
  EXPECT_THAT(Told(), ElementsAre("no talk {no_talk:true; }", "microphone opened"));

  rights_.MicrophoneClosedByHost();
  EXPECT_TRUE(rights_.mustApply() && own_.needApplyTalk);
  EXPECT_THAT(Told(), ElementsAre("apply {need_apply_talk:true; }"));

  rights_.GrantTalk();
  rights_.SetNeedApplyTalk(false);
  Told();
  rights_.MicrophoneClosedByHost();
  EXPECT_FALSE(rights_.mustApply());
  EXPECT_THAT(Told(), IsEmpty());
}

TEST_F(MeetingRightsTest, AFormerHostIsBoundByTheRulesLastAnnouncedAndANewOneIsFreed) {
  is_host_ = true;
  rights_.RecordAnnounced(kAllNoTalk, true);
  rights_.RecordAnnounced(kNeedApplyTalk, true);
  is_host_ = false;
  rights_.GiveUpHostRole();
  EXPECT_TRUE(rights_.noTalk() && rights_.mustApply() && own_.noTalk && own_.needApplyTalk);
  EXPECT_THAT(Told(),
              ElementsAre("microphone closed", "marked muted", "no talk {no_talk:true; open_micro:false; }",
                          "apply {is_master:false; need_apply_talk:true; }"));

  is_host_ = true;
  rights_.TakeHostRole();
  EXPECT_FALSE(rights_.noTalk() || rights_.mustApply() || own_.noTalk);
  EXPECT_THAT(Told(),
              ElementsAre("apply {is_master:true; need_apply_talk:false; show_apply_talk_list:true; }",
                          "no talk {no_talk:false; }", "microphone opened", "marked unmuted"));

  // Without a rule in force the former host keeps the microphone.
  rights_.RecordAnnounced(kAllNoTalk, false);
  rights_.RecordAnnounced(kNeedApplyTalk, false);
  is_host_ = false;
  rights_.GiveUpHostRole();
  EXPECT_THAT(Told(),
              ElementsAre("no talk {no_talk:false; }", "apply {is_master:false; need_apply_talk:false; }"));
}

TEST_F(MeetingRightsTest, EveryOnlineMemberCarriesTheTalkRulesOfTheMomentTheHandOverIncluded) {
  OVFeedClient other;
  other.key = Member(2).member_uuid;
  roster_.Announce(&other, marks_);
  roster_.AddOnline(&other);

  rights_.SetNoTalk(true);
  rights_.SetNeedApplyTalk(true);
  EXPECT_TRUE(other.noTalk && other.needApplyTalk);
  is_host_ = true;
  rights_.TakeHostRole();
  EXPECT_FALSE(other.noTalk || other.needApplyTalk);
  rights_.RecordAnnounced(kAllNoTalk, true);
  rights_.RecordAnnounced(kNeedApplyTalk, true);
  is_host_ = false;
  rights_.GiveUpHostRole();
  EXPECT_TRUE(other.noTalk && other.needApplyTalk);
}

TEST_F(MeetingRightsTest, TheRightToCallReachesTheAbsentMembersButTheHostsOwnSwitchIsSilent) {
  rights_.SetCallOther(false);
  EXPECT_FALSE(rights_.mayCall() || absent_->allowCallOthers);
  EXPECT_TRUE(updates_.right_bar_update_);
  rights_.SetInviteOther(false);
  EXPECT_THAT(Told(), ElementsAre("call {can_call_other:false; is_mater:false; }",
                                  "invite {can_invite:false; is_mater:false; }"));

  EXPECT_TRUE(rights_.TakeOwnSwitch(kAllowCallOthers, true));
  EXPECT_TRUE(rights_.TakeOwnSwitch(kAllowInviteOthers, true));
  EXPECT_FALSE(rights_.TakeOwnSwitch(kAllNoTalk, true));
  EXPECT_TRUE(rights_.mayCall() && rights_.mayInvite());
  EXPECT_FALSE(absent_->allowCallOthers);
  EXPECT_THAT(Told(), IsEmpty());
}

TEST_F(MeetingRightsTest, AnEndedMeetingLeavesOnlyTheRightsToInviteAndToCall) {
  rights_.SetInviteOther(false);
  rights_.SetNoTalk(true);
  rights_.SetNeedApplyTalk(true);
  rights_.RecordAnnounced(kAllNoTalk, true);
  rights_.RecordAnnounced(kNewMemberNoVoice, true);
  rights_.ClearMeeting();
  EXPECT_FALSE(rights_.mayInvite());
  EXPECT_FALSE(rights_.noTalk() || rights_.mustApply() || rights_.newMembersMuted());
  EXPECT_EQ(rights_.muteConfirmPolicy(), kPolicyAllow);
}

}  // namespace
}  // namespace client_mirel
