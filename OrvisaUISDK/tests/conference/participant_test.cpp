/*
 * Checks member records and the service's member list without any connection: the service is built
 * on nullptr and records go straight into AddParticipant. JSON becomes an OVParticipant, which the
 * service turns into an OVFeedClient or merges into the one it has under that UUID. The tests then
 * compare names, the order of the list and the choice of the main video.
 */
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "ConferenceManager/conference_service.h"
#include "OrvisaUISDK/global_data.h"
#include "testing/wait.h"

namespace {

using nlohmann::json;
using testing::ElementsAre;

OVParticipant Online(const std::string& key, int type = 1) {
  OVParticipant participant;
  participant.memberUUID = key;
  participant.memberType = type;
  participant.callState.online = 1;
  return participant;
}

std::vector<std::string> Keys(const std::vector<OVFeedClient*>& clients) {
  std::vector<std::string> keys;
  for (const auto* client : clients) keys.push_back(client->key);
  return keys;
}

TEST(Participants, NumbersAreNarrowedAndAbsentKeysGiveDefaults) {
  OVParticipant read;
  // An old value in the target must not survive the parse, even though the displayName in the JSON
  // is not taken over.
  read.displayName = "stale";
  ASSERT_TRUE(ParseData::ParseJsonToParticipant(R"({
    "memberUUID": "m1", "displayName": "ignored", "cellPhone": "139", "city": null, "userId": 12.9, "memberId": -3.5,
    "appointmentId": 4294967303, "callState": {"mute": true, "cellphone": 0}})"_json,
                                                read));
  EXPECT_EQ(read.displayName, "");
  EXPECT_EQ(read.cellPhone, "139");
  // Fractions are cut towards zero, 12.9 to 12 and -3.5 to -3. The value 4294967303 is 2^32 + 7
  // and keeps its low 32 bits, 7, and the absent roomType reads as 0.
  EXPECT_THAT((std::array{read.userId, read.memberId, read.appointmentId, read.roomType}),
              ElementsAre(12, -3, 7, 0));
  // An absent online reads as -1, which keeps "not stated" apart from 0, and the boolean true
  // counts as 1.
  EXPECT_THAT((std::array{read.callState.mute, read.callState.cellphone, read.callState.online}),
              ElementsAre(1, 0, -1));

  for (const json& bad :
       R"([5, {}, {"memberUUID": 5}, {"memberUUID": "x", "email": 1}, {"memberUUID": "x", "userId": 1e300},
                             {"memberUUID": "x", "callState": []}, {"memberUUID": "x", "callState": {"mute": "1"}}])"_json) {
    EXPECT_FALSE(ParseData::ParseJsonToParticipant(bad, read)) << bad;
    // A refused record leaves the UUID of the earlier good one in place. Note that 1e300 is
    // refused, while the too large appointmentId above was narrowed.
    EXPECT_EQ(read.memberUUID, "m1");
  }
}

TEST(Participants, AShareIsKnownByItsKeyOrKind) {
  // The expected owners fit a cut of seven characters: "screen-m2" leaves m2 and "my-content"
  // leaves ent, while the key s is too short to leave anything.
  for (const auto& [key, kind, owner] :
       {std::tuple{"screen-m2", "", "m2"}, {"my-content", "", "ent"}, {"s", "screen", ""}}) {
    OVFeedClient client;
    client.key = key;
    client.SetKind(kind);
    EXPECT_TRUE(client.isShareScreen() && client.isOnline()) << key;
    EXPECT_EQ(client.participantUUID(), owner);
  }
}

TEST(Participants, AKnownMemberIsAnnouncedAgainAndKeepsTheHostsNames) {
  OVConferenceService service(nullptr);
  std::string calls;
  const int first = service.RegAddClient([&](void*) { calls += 'a'; });
  service.RegAddClient([&](void*) { calls += 'b'; });
  service.AddParticipant(Online("m2"));
  OVFeedClient* const client = service.GetClientWithUUID("m2");
  client->SetHostNames(
      {{&OVParticipantNames::displayName, "Bea"}, {&OVParticipantNames::translationName, "贝"}});

  service.UnRegAddClient(first);
  OVParticipant muted = Online("m2");
  muted.callState.mute = 1;
  muted.displayName = "Ann";
  muted.memberInfo = "Sales";
  service.AddParticipant(muted);
  // The first record calls both handlers, "ab"; after the first one is unregistered the second
  // record adds just "b".
  EXPECT_EQ(calls, "abb");
  // The second record updates the existing client, so the pointer taken before it stays valid.
  EXPECT_THAT(service.Clients(), ElementsAre(client));
  EXPECT_FALSE(client->isAudioEnabled());
  EXPECT_EQ(client->participant().memberInfo, "Sales");
  for (const auto& [language, name] : {std::pair{1, "Bea"}, {0, "贝"}}) {
    // LANGUAGE is global and keeps its last value after this test. With 1 the host's display name
    // is given, with 0 the translated one.
    GlobalData::LANGUAGE = language;
    EXPECT_EQ(client->GetTranslationName(), name);
  }

  OVParticipant invited_by_mail = Online("m3", 3);
  invited_by_mail.email = "a@example.invalid";
  service.AddParticipant(invited_by_mail);
  EXPECT_FALSE(service.IsClientExist("m3"));
}

TEST(Participants, AMemberAnnouncedAgainTakesTheNamesOfTheLatestRecord) {
  OVConferenceService service(nullptr);
  service.AddParticipant(Online("m2"));
  OVParticipant named = Online("m2");
  // The first round fills names that were empty, the second replaces names that were already set.
  for (const auto& [display, info] : {std::pair{"Ann", "Sales"}, {"Anna", "Sales, Leeds"}}) {
    named.displayName = display;
    named.memberInfo = info;
    named.aliasName = std::string("alias of ") + display;
    service.AddParticipant(named);
    const OVParticipant record = service.GetClientWithUUID("m2")->participant();
    EXPECT_THAT((std::array{record.displayName, record.memberInfo, record.aliasName}),
                ElementsAre(display, info, named.aliasName));
  }
  // A name that the host's list leaves empty is the server's to give.
  OVFeedClient* const client = service.GetClientWithUUID("m2");
  client->SetHostNames({{&OVParticipantNames::displayName, ""}});
  service.AddParticipant(named);
  EXPECT_EQ(client->ClientDispaly(), "Anna");
}

TEST(Participants, TheMainVideoIsClickedThenLockedThenFloorThenRoom) {
  OVConferenceTimings timings;
  // The click must still count in the check right after it, yet lapse before WaitUntil gives up.
  timings.clicked_feed = std::chrono::milliseconds(1500);
  OVConferenceService service(nullptr, timings);
  EXPECT_EQ(service.DisplayClientAutomatically(), nullptr);
  for (const auto& member : {Online("A", 2), Online("C"), Online("B", 2), Online("D")})
    service.AddParticipant(member);
  // A and B have type 2 and go ahead of the rest. B was added later but stands before A, while C
  // and D keep their order of arrival.
  EXPECT_THAT(Keys(service.ParticipantWithOnline(true)), ElementsAre("B", "A", "C", "D"));

  const auto chosen = [&] { return service.DisplayClientAutomatically()->key; };
  // With no click, lock or floor the choice is A, although B heads the list.
  EXPECT_EQ(chosen(), "A");
  // From here each choice outranks one that is still in force: the floor of C beats A, the lock on
  // B beats the floor, and the click on D beats the lock.
  service.GetClientWithUUID("C")->floorChange = true;
  EXPECT_EQ(chosen(), "C");
  service.LockedClientFeed(service.GetClientWithUUID("B"));
  EXPECT_EQ(chosen(), "B");
  service.ClickedClientFeed(service.GetClientWithUUID("D"));
  EXPECT_EQ(chosen(), "D");
  // Once the click has lapsed the lock counts again, without a further call.
  EXPECT_TRUE(test_support::WaitUntil([&] { return chosen() == "B"; }));
}

}  // namespace
