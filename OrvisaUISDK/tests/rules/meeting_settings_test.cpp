/*
 * Exercises MeetingSettings through the configuration it was built on. The settings write into the
 * fixture's own config_, so the tests change state through Take, Switched and Refused and read the
 * result from either object. config_ has to be declared before settings_, which takes it in its
 * initializer.
 */
#include "manager/meeting_rules/meeting_settings.h"

#include <gmock/gmock.h>

namespace client_mirel {
namespace {

using Broadcast = MeetingSettings::Broadcast;

class MeetingSettingsTest : public testing::Test {
 protected:
  MeetingSettingsTest() {
    config_.meeting_uuid = "room";
    config_.user_id = "7";
    config_.mute_audio = true;
    config_.mute_video = true;
  }

  OVUISDK::OVUISDKMeetingConfig config_;
  MeetingSettings settings_{config_};
};

TEST_F(MeetingSettingsTest, TheHostsRecordReplacesTheRulesButNotWhoTheUserIsOrTheOwnMedia) {
  OVUISDK::OVUISDKMeetingConfig rules;
  // Both ids differ from the fixture's "room" and "7", so a Take that copied the whole record
  // would fail the identity checks below. The record also leaves the two mute flags unset, while
  // the fixture has them on.
  rules.meeting_uuid = "other";
  rules.user_id = "8";
  rules.all_no_talk = rules.lock_member = rules.meeting_record = rules.enable_meeting_to_live = true;
  rules.lock_user_id = "3";
  rules.open_camera_time_ = 30;
  rules.video_definition_ = 2;
  settings_.Take(rules);

  EXPECT_TRUE(config_.all_no_talk);
  EXPECT_TRUE(config_.lock_member);
  EXPECT_TRUE(config_.enable_meeting_to_live);
  EXPECT_FALSE(config_.meeting_to_live);
  EXPECT_TRUE(settings_.on(Broadcast::kRecord));
  EXPECT_EQ(config_.lock_user_id, "3");
  EXPECT_EQ(config_.open_camera_time_, 30);
  EXPECT_EQ(config_.video_definition_, 2);
  EXPECT_EQ(config_.meeting_uuid, "room");
  EXPECT_EQ(config_.user_id, "7");
  EXPECT_TRUE(config_.mute_audio);
  EXPECT_TRUE(config_.mute_video);
}

TEST_F(MeetingSettingsTest, ASwitchHoldsUntilRefusedAndEitherBroadcastCounts) {
  settings_.Switched(Broadcast::kLive, true);
  EXPECT_TRUE(settings_.broadcasting());
  EXPECT_FALSE(settings_.Refused(Broadcast::kLive));
  EXPECT_FALSE(settings_.broadcasting());

  settings_.Switched(Broadcast::kRecord, true);
  settings_.Switched(Broadcast::kLive, true);
  EXPECT_FALSE(settings_.Refused(Broadcast::kRecord));
  EXPECT_FALSE(settings_.on(Broadcast::kRecord));
  EXPECT_TRUE(settings_.broadcasting()) << "the live broadcast goes on";

  // Live is still on at this point, because only the recording was refused above. Refusing a
  // switch restores the state before it and returns that state: false after a refused switch on,
  // true after this refused switch off.
  settings_.Switched(Broadcast::kLive, false);
  EXPECT_TRUE(settings_.Refused(Broadcast::kLive)) << "a refused switch off leaves it on";
  EXPECT_TRUE(config_.meeting_to_live);
}

}  // namespace
}  // namespace client_mirel
