#include "device.h"

namespace library_test {
namespace {

using SharedData = TwoDevices;

Bytes KindAndVersion(const Bytes& cipher) { return Slice(cipher, 5, 3); }
Bytes WantedVersion(const Reply& request) { return Slice(request.value(), 37, 3); }

TEST_F(SharedData, APeerReadsAConversationAndAsksForTheVersionItMissed) {
  alice.Connect();
  bob.Connect();
  std::vector<Bytes> ciphers;
  for (uint8_t version = 1; version <= 4; ++version) {
    if (version > 1) centre.RaiseKeyVersion();
    alice.FetchSessionKey("chat");
    ciphers.push_back(alice.TalkEncrypt("chat", plain).value());
    EXPECT_EQ(KindAndVersion(ciphers.back()), (Bytes{1, 0, version}));
  }
  EXPECT_EQ(bob.TalkDecrypt(ciphers[3]).code, -446);
  bob.FetchSessionKey("chat");
  for (uint8_t version : {2, 3}) {
    EXPECT_EQ(bob.TalkDecrypt(ciphers[version - 1]).code, -446);
    const Reply request = bob.SessionKeyRequest("chat");
    EXPECT_EQ(WantedVersion(request), (Bytes{2, 0, version}));
    bob.Receive(bob.AnswerTo(request)).value();
  }
  EXPECT_EQ(WantedVersion(bob.SessionKeyRequest("chat")), (Bytes{1, 0, 0}));

  // In whatever order they came, both now hold the three newest versions and write the newest.
  for (Device* device : {&alice, &bob}) {
    device->Restart();
    EXPECT_EQ(device->TalkDecrypt(ciphers[0]).code, -446);
    for (int i : {1, 2, 3}) EXPECT_EQ(device->TalkDecrypt(ciphers[i]).value(), plain);
  }
  const Bytes reply = bob.TalkEncrypt("chat", plain).value();
  EXPECT_EQ(KindAndVersion(reply), (Bytes{1, 0, 4}));
  EXPECT_EQ(alice.TalkDecrypt(reply).value(), plain);
}

TEST_F(SharedData, APeerReadsOrganisationDataWithALongTagAlsoAsynchronously) {
  const std::string tag(201, 't');
  EXPECT_EQ(alice.Connect().OrgEncrypt(tag, plain).code, -561);
  alice.FetchOrgKey(tag);
  const Reply old = alice.Call("lib_so_org_data_encrypt_request", {kOrgCallback, plain, tag, kTenant});
  ASSERT_EQ(old.code, 0);
  EXPECT_EQ(old.outputs[1], FromText(tag));
  EXPECT_EQ(old.outputs[2], FromText(kTenant));

  centre.RaiseKeyVersion();
  EXPECT_EQ(bob.Connect().OrgDecrypt(old.outputs[0]).code, -561);
  bob.FetchOrgKey(tag);
  EXPECT_EQ(bob.OrgDecrypt(old.outputs[0]).code, -573);
  bob.FetchOrgKey(tag);
  bob.Restart();
  const Reply read =
      bob.Call("lib_so_org_data_decrypt_request", {kOrgCallback, old.outputs[0], Bytes(), Bytes()});
  EXPECT_EQ(read.outputs.at(0), plain);

  const Bytes reply = bob.OrgEncrypt(tag, plain).value();
  EXPECT_EQ(KindAndVersion(reply), (Bytes{2, 0, 2}));
  alice.FetchOrgKey(tag);
  EXPECT_EQ(alice.OrgDecrypt(reply).value(), plain);
  EXPECT_EQ(alice.TalkDecrypt(reply).code, -577);
  EXPECT_EQ(alice.LocalDecrypt(reply).code, -577);
}

TEST_F(SharedData, DisabledKeysAreStoredButNeverUsedNorPassedOver) {
  alice.Connect().FetchSessionKey("chat");
  alice.FetchOrgKey("org");
  const Bytes talk = alice.TalkEncrypt("chat", plain).value();
  const Bytes org = alice.OrgEncrypt("org", plain).value();
  const Bytes acl = alice.CreateAcl({});

  centre.SetStatus(2);
  bob.Connect().FetchSessionKey("chat");
  bob.FetchOrgKey("org");
  bob.FetchApplicationKey(acl);
  bob.FetchCertificates();
  bob.Restart();
  for (const Reply& reply :
       {bob.TalkEncrypt("chat", plain), bob.TalkDecrypt(talk), bob.OrgEncrypt("org", plain),
        bob.OrgDecrypt(org), bob.LocalEncrypt(plain), bob.MakeHead(1, acl), bob.AppSign(plain),
        bob.ReceiveForApplication("create_key", bob.AnswerTo(bob.CreateKeyRequest({})))}) {
    EXPECT_EQ(reply.code, -562);
  }
  EXPECT_EQ(bob.Check(4, {"chat"}), -562);
  EXPECT_EQ(bob.Check(7, {bob.uid, kTenant}), -562);
}

TEST(EmergencyKeys, StandInWithoutASessionKeyAndInAnEmergency) {
  keycentre::KeyCentre centre(true);
  Device alice(centre, "1"), bob(centre, "2");
  const Bytes plain = Pattern(33);
  bob.Activate();
  const Bytes fallback = alice.Connect().TalkEncrypt("chat", plain).value();
  EXPECT_THAT(alice.Log(), testing::HasSubstr("[KVR_GRAY_FUNCTION] Warning :  Cannot find the GK."));

  alice.FetchSessionKey("chat");
  EXPECT_EQ(alice.Call("lib_so_emergency_status_set", {0}).code, -521);
  alice.Call("lib_so_emergency_status_set", {1}).value();
  EXPECT_EQ(alice.Check(4, {"no such chat"}), 0);
  for (const Bytes& cipher : {fallback, alice.TalkEncrypt("chat", plain).value()}) {
    EXPECT_EQ(KindAndVersion(cipher), (Bytes{0x81, 0xFF, 0xFF}));
    EXPECT_EQ(bob.TalkDecrypt(cipher).value(), plain);
  }
  const Bytes head = alice.MakeHead(5, FromText("app")).value();
  EXPECT_EQ(bob.AppDecrypt(head, alice.AppEncrypt(head, plain).value()).value(), plain);
}

}  // namespace
}  // namespace library_test
