#include "manager/meeting_rules/host_role.h"

#include <gmock/gmock.h>

#include "rules/online_roster.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The user is member 1; members 2 and 3 are online, member 4 is absent.
class HostRoleTest : public testing::Test {
 protected:
  HostRoleTest() {
    members_.Online(3, {Member(4, "calling")});
    own_ = members_.Client(1);
    OVUISDK::OVUISDKMeetingConfig config;
    config.user_id = "1";
    config.host_user_id = "1";
    config.host_name = "Configured";
    role_.TakeFromConfig(config);
  }

  OnlineRoster members_;
  OVFeedClient* own_ = nullptr;
  PendingUpdates updates_;
  HostRole role_{members_.roster, updates_};
};

TEST_F(HostRoleTest, TheRoleMovesToAnotherMemberAndBack) {
  EXPECT_TRUE(role_.isMaster());
  EXPECT_EQ(role_.masterName(), "Configured");

  HostRole::Handover handover = role_.HandTo("2", "1", *own_);
  EXPECT_TRUE(handover.was_host);
  EXPECT_THAT(handover.host_names, ElementsAre("Name 2"));
  EXPECT_FALSE(role_.isMaster() || own_->isHost);
  EXPECT_TRUE(members_.Client(2)->isHost);
  EXPECT_EQ(role_.masterName(), "Name 2");
  EXPECT_TRUE(updates_.right_bar_update_ && updates_.center_update_);

  handover = role_.HandTo("1", "1", *own_);
  EXPECT_FALSE(handover.was_host);
  EXPECT_TRUE(role_.isMaster() && own_->isHost);
  EXPECT_FALSE(members_.Client(2)->isHost);
}

TEST_F(HostRoleTest, AnAbsentOrUnknownHostIsMarkedOnNobodyOnline) {
  HostRole::Handover handover = role_.HandTo("4", "1", *own_);
  EXPECT_THAT(handover.host_names, IsEmpty());
  EXPECT_EQ(role_.masterName(), "Name 4");

  handover = role_.HandTo("99", "1", *own_);
  EXPECT_FALSE(handover.was_host);
  EXPECT_THAT(handover.host_names, IsEmpty());
  // The member list does not know the new host, so the last known name stays.
  EXPECT_EQ(role_.masterName(), "Name 4");
  for (const OVFeedClient* client : members_.roster.online()) EXPECT_FALSE(client->isHost) << client->key;
}

}  // namespace
}  // namespace client_mirel
