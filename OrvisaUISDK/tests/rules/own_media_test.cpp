/*
 * Tests how OwnMedia combines the user's own choice, the meeting's rules and later switches into
 * the mute flags of the configuration. Each scenario sets config_ first and then calls
 * TakeStartChoice, since that call records what the user chose before rules or switches overwrite
 * the flag. Speaker changes go to a callback that logs them in speaker_.
 */
#include "manager/meeting_rules/own_media.h"

#include <gmock/gmock.h>

#include <vector>

namespace client_mirel {
namespace {

using Device = OwnMedia::Device;
using testing::ElementsAre;

class OwnMediaTest : public testing::Test {
 protected:
  OVUISDK::OVUISDKMeetingConfig config_;
  std::vector<bool> speaker_;
  OwnMedia media_{config_, [this](bool muted) { speaker_.push_back(muted); }};
};

TEST_F(OwnMediaTest, OnlyAMemberWhomTheRulesAloneMutedIsToldAtEntry) {
  struct Case {
    bool is_host;
    bool chose_mute;
    bool rule_mutes_newcomers;
    bool enters_muted;
    bool told;
  };
  // The first row is the one that earns a notice: a member who chose sound is muted by the rule.
  // In the second the member was muted by choice already, and in the fourth the rule does not
  // touch a host.
  const Case cases[] = {
      {false, false, true, true, true},    {false, true, true, true, false},
      {false, false, false, false, false}, {true, false, true, false, false},
      {true, true, false, true, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(testing::Message() << row.is_host << row.chose_mute << row.rule_mutes_newcomers);
    config_.mute_audio = row.chose_mute;
    config_.new_member_no_voice = row.rule_mutes_newcomers;
    media_.TakeStartChoice();
    media_.ApplyRules(row.is_host);
    EXPECT_EQ(config_.mute_audio, row.enters_muted);
    EXPECT_EQ(media_.mutedByRulesOnEntry(row.is_host), row.told);
  }
}

TEST_F(OwnMediaTest, ASwitchBecomesTheStartValueAndLeavesTheUsersFirstChoice) {
  config_.new_member_no_voice = true;
  media_.TakeStartChoice();
  // The second argument says whether the device is on, so false sets the mute flag. The notice
  // below still depends on the start choice, not on the flag this line changes.
  media_.Switch(Device::kMicrophone, false);
  media_.Switch(Device::kCamera, false);
  EXPECT_TRUE(config_.mute_audio);
  EXPECT_TRUE(config_.mute_video);
  EXPECT_TRUE(media_.mutedByRulesOnEntry(false)) << "the user did not choose it at the start";

  // Switching one device leaves the other's flag as it was.
  media_.Switch(Device::kCamera, true);
  EXPECT_TRUE(config_.mute_audio);
  EXPECT_FALSE(config_.mute_video);
}

TEST_F(OwnMediaTest, TheSpeakerTogglesAndEveryToggleReachesTheOutput) {
  EXPECT_FALSE(media_.speakerMuted());
  EXPECT_TRUE(media_.ToggleSpeaker());
  EXPECT_TRUE(media_.speakerMuted());
  EXPECT_FALSE(media_.ToggleSpeaker());
  EXPECT_THAT(speaker_, ElementsAre(true, false));
}

}  // namespace
}  // namespace client_mirel
