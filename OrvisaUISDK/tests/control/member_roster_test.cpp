/*
 * Tests how the roster combines participants who come and go with member lists that may be late,
 * repeated or incomplete. Enter stands for an arrival and Merge for a list, which returns the
 * names to announce. The tests then compare the online, calling, offline and applicant rows, often
 * by pointer, because a person must keep the same object while moving between them.
 */
#include "manager/member_roster.h"

#include <gmock/gmock.h>

#include <deque>

#include "Model/feed_client.h"
#include "control/members.h"

namespace client_mirel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MemberRosterTest : public testing::Test {
 protected:
  OVFeedClient* Enter(const std::string& key) {
    OVFeedClient* client = &clients_.emplace_back();
    client->key = key;
    roster_.Announce(client, marks_);
    roster_.AddOnline(client);
    return client;
  }
  std::vector<std::string> Merge(std::vector<MemberRoster::Member> members) {
    return roster_.Merge(std::move(members), marks_);
  }

  // A deque leaves its elements in place as it grows, so the pointers held by the roster stay
  // valid; a vector would move them.
  std::deque<OVFeedClient> clients_;
  // The last value makes user 1 the host, as the first test sees.
  MemberMarks marks_{true, true, false, "1"};
  MemberRoster roster_;
};

TEST_F(MemberRosterTest, ListedParticipantsComeFirstAndTheOthersStay) {
  OVFeedClient* first = Enter("KEY-1");
  OVFeedClient* stranger = Enter("stranger");
  OVFeedClient* second = Enter("key-2");
  OVFeedClient* another = Enter("another");

  // KEY-1 matches key-1, so case is ignored. Names come back in list order, 2 before 1, although 1
  // entered first.
  EXPECT_THAT(Merge({Member(2), Member(3, "calling"), Member(1)}), ElementsAre("Name 2", "Name 1"));
  EXPECT_THAT(roster_.online(), ElementsAre(second, first, stranger, another));
  EXPECT_THAT(UserIds(roster_.calling()), ElementsAre("3"));
  EXPECT_EQ(first->ClientDispaly(), "Name 1");
  EXPECT_TRUE(first->isHost && first->noTalk);
  EXPECT_FALSE(second->isHost);
}

TEST_F(MemberRosterTest, AnUnchangedListCountsOnlyOnceParticipantsComeAndGo) {
  Merge({Member(1), Member(2, "calling")});
  EXPECT_FALSE(roster_.checkMemberlistChange({Member(1), Member(2, "calling")}));
  EXPECT_TRUE(roster_.checkMemberlistChange({Member(1), Member(2, "notAnswer")}));
  EXPECT_TRUE(roster_.checkMemberlistChange({Member(1)}));
  // The list is the same as before, but there is now a participant to place, so it counts as
  // changed.
  Enter("key-1");
  EXPECT_TRUE(roster_.checkMemberlistChange({Member(1), Member(2, "calling")}));
}

TEST_F(MemberRosterTest, AMemberListedAsEnteringIsAnnouncedOnce) {
  OVFeedClient* client = Enter("key-1");
  EXPECT_THAT(Merge({Member(1, "enter")}), ElementsAre("Name 1"));
  roster_.updateFeedClientInfo(client, marks_);
  EXPECT_THAT(Merge({Member(1, "enter")}), IsEmpty());
}

TEST_F(MemberRosterTest, ALeaverKeepsOneObjectAndItsStatusAgainstALaggingList) {
  OVFeedClient* client = Enter("key-1");
  Merge({Member(1)});
  roster_.RemoveOnline(client, marks_);
  ASSERT_EQ(roster_.offline().size(), 1U);
  OVFeedClient* absent = roster_.offline()[0];

  // The list still calls the leaver online, and twice; neither may add a row or overwrite "leave".
  Merge({Member(1), Member(1)});
  EXPECT_THAT(roster_.offline(), ElementsAre(absent));
  EXPECT_EQ(absent->acceptStatus, "leave");

  roster_.AddOnline(client);
  EXPECT_THAT(roster_.offline(), IsEmpty());
  Merge({});
  roster_.RemoveOnline(client, marks_);
  Merge({Member(1, "calling")});
  EXPECT_THAT(roster_.calling(), ElementsAre(absent));
}

TEST_F(MemberRosterTest, ALeaverIsNotMistakenForAnInvitedMemberWithoutAKey) {
  MemberRoster::Member invited = Member(2, "calling");
  // An empty key must match nobody, or the leaver would be merged into this member's row.
  invited.member_uuid.clear();
  OVFeedClient* client = Enter("key-1");
  Merge({invited, Member(1)});
  roster_.RemoveOnline(client, marks_);
  EXPECT_THAT(UserIds(roster_.offline()), ElementsAre("2", "1"));
}

TEST_F(MemberRosterTest, AnOrderNeitherLosesNorRepeatsNorRevivesAnyone) {
  for (const char* key : {"key-1", "key-2", "key-3", "key-4"}) Enter(key);
  Merge({Member(1), Member(2), Member(3), Member(4)});
  // The unknown "9", the empty id and the second "3" are skipped; 1 and 4 are not named and follow
  // in their old order.
  roster_.ReorderByUserIds({"3", "9", "", "3", "2"});
  EXPECT_THAT(UserIds(roster_.online()), ElementsAre("3", "2", "1", "4"));

  roster_.RemoveOnline(&clients_[1], marks_);
  // Neither the departed member 2 nor the null may enter the list. From 3, 1, 4 the order becomes
  // 4, 3, 1.
  roster_.Reorder({&clients_[3], &clients_[1], nullptr});
  EXPECT_THAT(UserIds(roster_.online()), ElementsAre("4", "3", "1"));
}

TEST_F(MemberRosterTest, ApplicantsOutliveTheirPlaceInTheList) {
  MemberRoster::Member applicant = Member(1);
  applicant.user_id = "Abc";
  roster_.SetApplicants({applicant, Member(2)}, marks_);
  // A copy of the list, so the row pointers can be compared after the roster has dropped them.
  const MemberRoster::Clients rows = roster_.applicants();

  // Matches "Abc", as user ids are compared without regard to case.
  roster_.RemoveApplicant("aBC");
  EXPECT_THAT(roster_.applicants(), ElementsAre(rows[1]));
  roster_.SetApplicants({applicant}, marks_);
  EXPECT_THAT(roster_.applicants(), ElementsAre(rows[0]));
  EXPECT_THAT(UserIds(rows), ElementsAre("Abc", "2"));
}

}  // namespace
}  // namespace client_mirel
