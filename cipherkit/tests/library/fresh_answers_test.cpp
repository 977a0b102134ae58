// The test stands on the path between a device and the centre: it records answers, holds them back,
// replays them and delivers them out of order. Every answer here is genuine.

#include "cipherkit/protocol/device_flows.h"
#include "device.h"

namespace library_test {
namespace {

// The code for an answer that matches no request still open: one already taken, one overtaken by a
// newer answer, or one to a request from before a restart.
constexpr int kUnrequested = -559;
// Statuses that the centre writes into the answers it makes from then on. An answer made earlier
// keeps the status of its time, which is what lets a test hold back an outdated one.
constexpr uint8_t kAvailable = 1, kDisabled = 2, kDestroy = 3;

using FreshAnswers = TwoDevices;
using Ask = std::function<Bytes(Device&)>;
using Deliver = std::function<Reply(Device&, const Bytes&)>;

// The name is captured by value because the returned function outlives the argument.
Deliver ForApplication(const std::string& exchange) {
  return [exchange](Device& device, const Bytes& answer) {
    return device.ReceiveForApplication(exchange, answer);
  };
}

Reply ToDownlink(Device& device, const Bytes& answer) { return device.Receive(answer); }

// Certificate answers have a library call of their own and do not go through Receive().
Reply ToCertificates(Device& device, const Bytes& answer) {
  return device.Call("lib_so_apply_ECC_key_response", {answer});
}

// Reads the request's number from bytes 32 to 35, most significant byte first: 0, 0, 1, 2 gives
// 258. The first three bytes are widened before the shift, since a byte promoted to int could
// overflow when shifted by 24.
uint32_t NumberOf(const Bytes& request) {
  const Bytes number = Slice(request, 32, 4);
  return uint32_t{number[0]} << 24 | uint32_t{number[1]} << 16 | uint32_t{number[2]} << 8 | number[3];
}

// For each kind of key, an answer that enables it is taken, a later one disables it, and then the
// first is delivered again. The key must stay disabled, which its use reports as -562.
TEST_F(FreshAnswers, AStaleKeyAnswerDoesNotReviveADisabledKey) {
  const Bytes acl = alice.Connect().CreateAcl({});
  const struct {
    const char* name;
    Ask ask;
    Deliver deliver;
    std::function<int(Device&)> use;
  } cases[] = {
      {"session", [](Device& d) { return d.AnswerTo(d.SessionKeyRequest("chat")); }, ToDownlink,
       [&](Device& d) { return d.TalkEncrypt("chat", plain).code; }},
      {"organisation", [](Device& d) { return d.AnswerTo(d.OrgKeyRequest("org")); }, ToDownlink,
       [&](Device& d) { return d.OrgEncrypt("org", plain).code; }},
      {"application", [&](Device& d) { return d.AnswerTo(d.ApplyKeyRequest(acl)); },
       ForApplication("apply_key"), [&](Device& d) { return d.MakeHead(1, acl).code; }},
  };
  for (const auto& key : cases) {
    SCOPED_TRACE(key.name);
    centre.SetStatus(kAvailable);
    const Bytes enabled = key.ask(alice);
    EXPECT_EQ(key.deliver(alice, enabled).code, 0);
    EXPECT_EQ(key.use(alice), 0);
    centre.SetStatus(kDisabled);
    EXPECT_EQ(key.deliver(alice, key.ask(alice)).code, 0);
    EXPECT_EQ(key.use(alice), -562);

    // Taken after the key was disabled, so the comparison below shows that the refused answer
    // wrote nothing that a later start could load.
    const auto storage = alice.Storage();
    EXPECT_EQ(key.deliver(alice, enabled).code, kUnrequested);
    EXPECT_EQ(key.use(alice), -562);
    EXPECT_EQ(alice.Storage(), storage);
  }
}

// Unlike a replay, the older answer here has not been delivered before. Its request was sent first
// but is answered last, so only the newer answer taken in between can make it stale.
TEST_F(FreshAnswers, AnOlderAnswerDoesNotReviveWhatANewerOneDisabled) {
  const Bytes acl = alice.Connect().CreateAcl({});
  alice.FetchCertificates();
  const struct {
    const char* name;
    std::function<Reply(Device&)> ask;
    Deliver deliver;
    std::function<int(Device&)> use;
  } cases[] = {
      {"session", [](Device& d) { return d.SessionKeyRequest("chat"); }, ToDownlink,
       [&](Device& d) { return d.TalkEncrypt("chat", plain).code; }},
      {"application", [&](Device& d) { return d.ApplyKeyRequest(acl); }, ForApplication("apply_key"),
       [&](Device& d) { return d.MakeHead(1, acl).code; }},
      {"certificates", [](Device& d) { return d.CertRequest(); }, ToCertificates,
       [&](Device& d) { return d.AppSign(plain).code; }},
  };
  for (const auto& key : cases) {
    SCOPED_TRACE(key.name);
    centre.SetStatus(kAvailable);
    const Reply older = key.ask(alice);
    centre.SetStatus(kDisabled);
    EXPECT_EQ(key.deliver(alice, alice.AnswerTo(key.ask(alice))).code, 0);
    // The older request is answered while the centre has the key enabled again. Were that answer
    // taken, the use below would succeed instead of giving -562.
    centre.SetStatus(kAvailable);
    EXPECT_EQ(key.deliver(alice, alice.AnswerTo(older)).code, kUnrequested);
    EXPECT_EQ(key.use(alice), -562);
  }
}

// The newer answer is delivered first. If it is for the same key, the older one is refused; if it
// is for "other", the older chat answer is still the latest for its key and is accepted, once.
TEST_F(FreshAnswers, AnAnswerOvertakenByOneForTheSameKeyIsRefused) {
  alice.Connect();
  const struct {
    const char* later_key;
    int older_answer;
  } cases[] = {{"chat", kUnrequested}, {"other", 0}};
  for (const auto& later : cases) {
    SCOPED_TRACE(later.later_key);
    const Reply older = alice.SessionKeyRequest("chat");
    centre.RaiseKeyVersion();
    const Bytes newer_answer = alice.AnswerTo(alice.SessionKeyRequest(later.later_key));
    const Bytes older_answer = alice.AnswerTo(older);
    EXPECT_EQ(alice.Receive(newer_answer).code, 0);
    EXPECT_EQ(alice.Receive(older_answer).code, later.older_answer);
    // Refused in both rounds: in the first it was overtaken, in the second it has just been taken.
    EXPECT_EQ(alice.Receive(older_answer).code, kUnrequested);
  }
  // In the second round the older chat request is answered after both calls of RaiseKeyVersion and
  // accepted, so chat now encrypts with that key, and the version bytes in the cipher end in 3.
  EXPECT_EQ(Slice(alice.TalkEncrypt("chat", plain).value(), 5, 3), (Bytes{1, 0, 3}));
}

TEST_F(FreshAnswers, AnAclsOlderAnswerDoesNotOvertakeANewerOne) {
  alice.Connect();
  const Bytes acl = alice.CreateAcl({9999});
  const Bytes other = alice.CreateAcl({});
  const struct {
    const char* exchange;
    std::function<Reply(const Bytes&)> ask;
  } cases[] = {
      {"update_ACL", [&](const Bytes& asked) { return alice.UpdateAclRequest(asked, {1003}); }},
      {"apply_key", [&](const Bytes& asked) { return alice.ApplyKeyRequest(asked); }},
  };
  for (const auto& exchange : cases) {
    // Staleness is judged for each ACL separately: a newer answer for the same ACL shuts out the
    // older one, while an answer for another ACL leaves it valid.
    for (const auto& [later_acl, older_answer] : {std::pair(acl, kUnrequested), std::pair(other, 0)}) {
      SCOPED_TRACE(std::string(exchange.exchange) + (later_acl == acl ? " same ACL" : " other ACL"));
      const Reply older = exchange.ask(acl);
      const Bytes newer = alice.AnswerTo(exchange.ask(later_acl));
      EXPECT_EQ(alice.ReceiveForApplication(exchange.exchange, newer).code, 0);
      EXPECT_EQ(alice.ReceiveForApplication(exchange.exchange, alice.AnswerTo(older)).code, older_answer);
    }
  }
}

// Each answer that would destroy the device is held back while the centre reinstates it and the
// device takes a fresh answer of the same kind. The late delivery must neither change the state
// nor send the host a report.
TEST_F(FreshAnswers, AWithheldDestroyAnswerDoesNotDestroyAReinstatedDevice) {
  const Bytes acl = alice.Connect().CreateAcl({});
  // Made before the loop and delivered after it, so it has been held back past all the answers
  // taken in between.
  const Bytes command = centre.DestroyCommand(1001).value();
  const struct {
    const char* name;
    Ask ask;
    Deliver deliver;
    std::function<void(Device&)> fresh;
  } cases[] = {
      {"key call", [](Device& d) { return d.AnswerTo(d.SessionKeyRequest("chat")); }, ToDownlink,
       [](Device& d) { d.FetchSessionKey("chat"); }},
      {"renewal", [](Device& d) { return d.AnswerTo(d.ActivationRequest()); }, ToDownlink,
       [](Device& d) { d.Activate(); }},
      {"application key", [&](Device& d) { return d.AnswerTo(d.ApplyKeyRequest(acl)); },
       ForApplication("apply_key"), [&](Device& d) { d.FetchApplicationKey(acl); }},
  };
  for (const auto& answer : cases) {
    SCOPED_TRACE(answer.name);
    centre.SetStatus(kDestroy);
    const Bytes withheld = answer.ask(alice);
    centre.SetStatus(kAvailable);
    answer.fresh(alice);
    // The renewal case activates the device again, so a channel is opened before the state is
    // expected to be 3. The other cases go through the same step.
    alice.OpenChannel();
    EXPECT_EQ(answer.deliver(alice, withheld).code, kUnrequested);
    EXPECT_EQ(alice.State(), 3);
    EXPECT_TRUE(alice.Reports().empty());
  }
  // The command has no field that could tell a captured one from a new one.
  EXPECT_EQ(alice.Receive(command).code, -510);
}

// The centre's status speaks for the whole device, so any answer taken later outdates a destroy.
TEST_F(FreshAnswers, ADestroyAnswerHeldBackPastAnAnswerForAnythingElseIsStale) {
  using AclAsk = std::function<Bytes(Device&, const Bytes& acl)>;
  using AclFresh = std::function<void(Device&, const Bytes& other_acl)>;
  // Here the fresh answer is for something other than what the withheld one was asked for, for
  // example another session or the certificates. A key answer would survive that, but a destroy
  // must not.
  const struct {
    const char* name;
    AclAsk ask;
    Deliver deliver;
    AclFresh fresh;
  } cases[] = {
      {"another session", [](Device& d, const Bytes&) { return d.AnswerTo(d.SessionKeyRequest("chat")); },
       ToDownlink, [](Device& d, const Bytes&) { d.FetchSessionKey("other"); }},
      {"another organisation", [](Device& d, const Bytes&) { return d.AnswerTo(d.OrgKeyRequest("org")); },
       ToDownlink, [](Device& d, const Bytes&) { d.FetchOrgKey("other org"); }},
      {"a new ACL", [](Device& d, const Bytes&) { return d.AnswerTo(d.CreateKeyRequest({})); },
       ForApplication("create_key"), [](Device& d, const Bytes&) { d.CreateAcl({}); }},
      {"another ACL's key", [](Device& d, const Bytes& acl) { return d.AnswerTo(d.ApplyKeyRequest(acl)); },
       ForApplication("apply_key"), [](Device& d, const Bytes& other) { d.FetchApplicationKey(other); }},
      {"another ACL's update",
       [](Device& d, const Bytes& acl) { return d.AnswerTo(d.UpdateAclRequest(acl, {})); },
       ForApplication("update_ACL"),
       [](Device& d, const Bytes& other) {
         d.ReceiveForApplication("update_ACL", d.AnswerTo(d.UpdateAclRequest(other, {}))).value();
       }},
      {"certificates after a key",
       [](Device& d, const Bytes&) { return d.AnswerTo(d.SessionKeyRequest("chat")); }, ToDownlink,
       [](Device& d, const Bytes&) { d.FetchCertificates(); }},
  };
  int uid = 4000;
  for (const auto& answer : cases) {
    SCOPED_TRACE(answer.name);
    centre.SetStatus(kAvailable);
    // Each case ends by destroying its device, so each gets a new one with its own user id, from
    // 4001 on.
    Device device(centre, std::to_string(++uid));
    const Bytes acl = device.Connect().CreateAcl({});
    const Bytes other_acl = device.CreateAcl({});
    centre.SetStatus(kDestroy);
    const Bytes withheld = answer.ask(device, acl);
    centre.SetStatus(kAvailable);
    answer.fresh(device, other_acl);
    // Taken after the fresh answer, whose own writes are legitimate, so that only changes made by
    // the withheld one would show.
    const auto storage = device.Storage();
    EXPECT_EQ(answer.deliver(device, withheld).code, kUnrequested);
    EXPECT_EQ(device.State(), 3);
    EXPECT_TRUE(device.Reports().empty());
    EXPECT_EQ(device.Storage(), storage);
    // A device that was destroyed after all cannot make the next request; the expectation above
    // has already recorded the failure, so the case stops here.
    if (device.State() != 3) continue;

    // Answers taken before a request was sent do not outdate its answer.
    centre.SetStatus(kDestroy);
    const Bytes fresh = answer.ask(device, acl);
    // The counterpart to the refusal above: with no later answer in between, the same kind of
    // answer does destroy the device, with -510 as both the result and the single report, and
    // state 4.
    EXPECT_EQ(answer.deliver(device, fresh).code, -510);
    EXPECT_THAT(device.Reports(), testing::ElementsAre(-510));
    EXPECT_EQ(device.State(), 4);
  }
}

// Requests in flight are answered in turn; the centre may destroy the device between two of them.
TEST_F(FreshAnswers, ADestroyAnswerOutdatesNothingAnsweredForAnEarlierRequest) {
  using AclAsk = std::function<Bytes(Device&, const Bytes& acl)>;
  const AclAsk session = [](Device& d, const Bytes&) { return d.AnswerTo(d.SessionKeyRequest("chat")); };
  const AclAsk application = [](Device& d, const Bytes& acl) { return d.AnswerTo(d.ApplyKeyRequest(acl)); };
  const struct {
    const char* name;
    AclAsk first;
    Deliver deliver_first;
    AclAsk destroying;
    Deliver deliver_destroying;
  } cases[] = {
      {"a key, then another", session, ToDownlink,
       [](Device& d, const Bytes&) { return d.AnswerTo(d.OrgKeyRequest("org")); }, ToDownlink},
      {"a key, then the channel", session, ToDownlink,
       [](Device& d, const Bytes&) { return d.AnswerTo(d.ChannelRequest()); }, ToDownlink},
      {"a key, then an application's key", session, ToDownlink, application, ForApplication("apply_key")},
      {"an application's key, then a key", application, ForApplication("apply_key"), session, ToDownlink},
  };
  int uid = 5000;
  for (const auto& answers : cases) {
    SCOPED_TRACE(answers.name);
    centre.SetStatus(kAvailable);
    Device device(centre, std::to_string(++uid));
    const Bytes acl = device.Connect().CreateAcl({});
    // Made while the centre still has the device available, so it is an ordinary answer although
    // the status changes before it is delivered.
    const Bytes first = answers.first(device, acl);
    centre.SetStatus(kDestroy);
    const Bytes destroying = answers.destroying(device, acl);
    EXPECT_EQ(answers.deliver_first(device, first).code, 0);
    EXPECT_EQ(answers.deliver_destroying(device, destroying).code, -510);
    EXPECT_THAT(device.Reports(), testing::ElementsAre(-510));
    EXPECT_EQ(device.State(), 4);
  }
}

TEST_F(FreshAnswers, AStaleActivationAnswerDoesNotBringBackTheFormerUser) {
  const Bytes first = alice.AnswerTo(alice.ActivationRequest());
  alice.Receive(first).value();
  alice.OpenChannel();
  // The same device is now activated for another user, so the first answer would bring back user
  // 1001.
  alice.uid = "3003";
  const Bytes renewal = alice.AnswerTo(alice.ActivationRequest());
  alice.Receive(renewal).value();
  alice.OpenChannel();
  // The local cipher and the channel answer are made before the stale deliveries and used after
  // them. They work only if the refused answers changed neither the local key nor the open channel
  // request.
  const Bytes local = alice.LocalEncrypt(plain).value();
  const Bytes channel = alice.AnswerTo(alice.ChannelRequest());

  for (const Bytes& stale : {first, renewal}) {
    EXPECT_EQ(alice.Receive(stale).code, kUnrequested);
  }
  EXPECT_EQ(alice.CheckIdentity(), 0);
  EXPECT_EQ(alice.Receive(channel).code, 0);
  EXPECT_EQ(alice.LocalDecrypt(local).value(), plain);

  // While a request is pending, an answer must echo what it sent.
  const Reply pending = alice.ActivationRequest();
  EXPECT_EQ(alice.Receive(first).code, kUnrequested);
  alice.uid = "1001";
  // The request for user 1001 takes the place of the pending one for 3003. So the answer to the
  // pending request is refused although it was just made, and the answer to the later request is
  // taken.
  const Bytes others = alice.AnswerTo(alice.ActivationRequest());
  alice.uid = "3003";
  const Bytes own = alice.AnswerTo(pending);
  EXPECT_EQ(alice.Receive(own).code, kUnrequested);
  EXPECT_EQ(alice.Receive(others).code, 0);
  // The identity must now be that of the answer that was accepted, user 1001.
  EXPECT_EQ(alice.Check(1, {"1001", alice.number, "info", kTenant}), 0);
}

TEST_F(FreshAnswers, AnApplicationsAnswerStandsInForNoNewerRequest) {
  alice.Connect();
  const Bytes acl = alice.CreateAcl({});
  const struct {
    const char* name;
    std::function<Reply(Device&)> ask;
    Deliver deliver;
  } cases[] = {
      {"create key", [](Device& d) { return d.CreateKeyRequest({1002}); }, ForApplication("create_key")},
      {"update ACL", [&](Device& d) { return d.UpdateAclRequest(acl, {9999}); },
       ForApplication("update_ACL")},
      {"apply key", [&](Device& d) { return d.ApplyKeyRequest(acl); }, ForApplication("apply_key")},
      {"certificate", [](Device& d) { return d.CertRequest(); }, ToCertificates},
  };
  for (const auto& exchange : cases) {
    SCOPED_TRACE(exchange.name);
    const Bytes earlier = alice.AnswerTo(exchange.ask(alice));
    const Reply taken = exchange.deliver(alice, earlier);
    EXPECT_EQ(taken.code, 0);
    const Bytes newer = alice.AnswerTo(exchange.ask(alice));
    // The earlier answer is of the right kind and a request is open, yet it must not pass for that
    // request's answer. The refusal must also leave the request open, because its own answer is
    // accepted next, and only once.
    EXPECT_EQ(exchange.deliver(alice, earlier).code, kUnrequested);
    const Reply fresh = exchange.deliver(alice, newer);
    EXPECT_EQ(fresh.code, 0);
    EXPECT_EQ(exchange.deliver(alice, newer).code, kUnrequested);
  }
}

TEST_F(FreshAnswers, AChannelAnswerIsTakenOnceAndNumbersGoOn) {
  alice.Activate();
  const Bytes first = alice.AnswerTo(alice.ChannelRequest());
  EXPECT_EQ(alice.Receive(first).code, 0);
  EXPECT_EQ(alice.Receive(first).code, kUnrequested);
  const uint32_t number = NumberOf(alice.SessionKeyRequest("chat").value());

  const Reply older = alice.ChannelRequest();
  const Bytes newer = alice.AnswerTo(alice.ChannelRequest());
  EXPECT_EQ(alice.Receive(newer).code, 0);
  EXPECT_EQ(alice.Receive(alice.AnswerTo(older)).code, kUnrequested);
  // The two channel requests and the new channel in between neither use up a number nor start the
  // count again: if the first session key request had number 7, this one has 8.
  EXPECT_EQ(NumberOf(alice.SessionKeyRequest("chat").value()), number + 1);
  EXPECT_EQ(alice.State(), 3);
}

// The request is left unanswered across a restart. The new run's request for the same key has a
// different number, so the withheld answer cannot stand in for it, while the new request's own
// answer is taken without connecting again.
TEST_F(FreshAnswers, AnAnswerToARequestOfAnEarlierRunIsRefused) {
  alice.Connect();
  const Reply before = alice.SessionKeyRequest("chat");
  const Bytes withheld = alice.AnswerTo(before);
  alice.Restart();
  const Reply after = alice.SessionKeyRequest("chat");
  EXPECT_NE(NumberOf(after.value()), NumberOf(before.value()));
  EXPECT_EQ(alice.Receive(withheld).code, kUnrequested);
  EXPECT_EQ(alice.Receive(alice.AnswerTo(after)).code, 0);
}

TEST(ChannelExchange, ItsTemporaryKeysAreWipedOnceItsAnswerIsTaken) {
  keycentre::KeyCentre centre;
  // The device has to run in this process, or g_ConsultTemp here would not be the copy that its
  // library uses.
  Device device(centre, "1001", Device::kThisProcess);
  device.Activate();
  const Bytes answer = device.AnswerTo(device.ChannelRequest());
  const auto scratch = [] {
    const auto* start = reinterpret_cast<const uint8_t*>(&g_ConsultTemp);
    return Bytes(start, start + sizeof g_ConsultTemp);
  };
  const Bytes wiped(sizeof g_ConsultTemp);
  // The keys must be there while the request is open; without this check, a scratch area that was
  // never filled would pass the last comparison too.
  EXPECT_NE(scratch(), wiped);
  EXPECT_EQ(device.Receive(answer).code, 0);
  EXPECT_EQ(scratch(), wiped);
}

}  // namespace
}  // namespace library_test
