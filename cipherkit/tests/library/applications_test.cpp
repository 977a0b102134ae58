/*
 * Exercises the application calls with two connected devices: keys bound to an ACL, heads and
 * their exchange, envelopes for one addressee, and signatures. The tests fetch what they need from
 * the centre, often after checking that a call is refused without it, and compare exact result
 * codes. value() throws when a call fails and so ends the test at a broken step, while code lets
 * it go on past an expected refusal.
 */
#include "device.h"

namespace library_test {
namespace {

class Applications : public TwoDevices {
 protected:
  Applications() {
    alice.Connect();
    bob.Connect();
  }

  int Match(const Bytes& head, const Bytes& acl) {
    return alice.Call("lib_so_third_app_cipher_head_and_related_info_match_check", {head, acl}).code;
  }
};

TEST_F(Applications, OnlyListedUsersGetTheKeyOfAnAcl) {
  Device carol(centre, "1003");
  const Bytes acl = alice.CreateAcl({5, 1002});
  EXPECT_EQ(alice.MakeHead(1, acl).code, -561);
  alice.FetchApplicationKey(acl);
  const Bytes head = alice.MakeHead(1, acl).value();
  const Bytes cipher = alice.AppEncrypt(head, plain).value();

  EXPECT_EQ(bob.AppDecrypt(head, cipher).code, -561);
  bob.FetchApplicationKey(acl);
  // After a restart the key can only come from storage.
  bob.Restart();
  EXPECT_EQ(bob.Check(5, {ToText(acl)}), 0);
  EXPECT_EQ(bob.AppDecrypt(head, cipher).value(), plain);
  EXPECT_EQ(carol.Connect().ApplyKeyRequest(acl).code, -535);
  EXPECT_EQ(carol.MakeHead(1, acl).code, -535);

  // Bob is listed but did not create the ACL, and his own device refuses the update.
  EXPECT_EQ(bob.UpdateAclRequest(acl, {1003}).code, -378);
  EXPECT_EQ(alice.UpdateAclRequest(Flipped(acl, 30), {1003}).code, -533);
  const Bytes wider =
      alice.ReceiveForApplication("update_ACL", alice.AnswerTo(alice.UpdateAclRequest(acl, {1003}))).value();
  carol.FetchApplicationKey(wider);
  // The key that came with the wider ACL opens the old data, so an update keeps the key.
  EXPECT_EQ(carol.AppDecrypt(head, cipher).value(), plain);

  EXPECT_EQ(Match(head, wider), 0);
  EXPECT_EQ(Match(head, alice.CreateAcl({})), -589);
  EXPECT_EQ(Match(alice.MakeHead(3).value(), acl), -587);
}

TEST_F(Applications, ARequestTooLongForAMessageUsesUpNoNumber) {
  const Bytes before = alice.CreateKeyRequest({}).value();
  EXPECT_EQ(alice.CreateKeyRequest(std::vector<uint64_t>(4091)).code, -521);
  // With 4089 receivers the buffer in CreateKeyRequest has 3 + 5 + 65424 + 88 = 65520 bytes; one
  // more would make it 65536.
  const Bytes longest = alice.CreateKeyRequest(std::vector<uint64_t>(4089)).value();
  const auto number = [](const Bytes& request) {
    uint32_t value = 0;
    for (uint8_t byte : Slice(request, 32, 4)) value = value << 8 | byte;
    return value;
  };
  // The refused request came between these two, so a step of 1 shows that it took no number.
  EXPECT_EQ(number(longest), number(before) + 1);
}

TEST_F(Applications, DataSurvivesExchangesThroughEveryTypeOfHead) {
  const Bytes acl = alice.CreateAcl({});
  alice.FetchApplicationKey(acl);
  alice.FetchSessionKey("chat");
  alice.FetchCertificates();
  const std::pair<int, Bytes> types[] = {{1, acl},
                                         {2, alice.Certificate(1).value()},
                                         {3, {}},
                                         {4, FromText("chat")},
                                         {4, FromText("no key yet")},
                                         {5, FromText("app id 13 long")}};

  for (const auto& [old_type, old_info] : types) {
    const Bytes old_head = alice.MakeHead(old_type, old_info).value();
    EXPECT_NE(alice.MakeHead(old_type, old_info).value(), old_head);
    EXPECT_EQ(alice.Call("lib_so_third_cipher_head_check", {old_head, kWord}).lengths[0], old_type);
    // Encrypts under a type 3 head derived from the old one, so each head exchanged from old_head
    // below has to open this same cipher.
    const Bytes cipher = alice.AppEncrypt(alice.ExchangeHead(old_head, 3).value(), plain).value();
    for (const auto& [type, info] : types) {
      SCOPED_TRACE(testing::Message() << old_type << " to " << type);
      Bytes head = alice.ExchangeHead(old_head, type, info).value();
      if (type == 4) {
        // A type 4 head does not decrypt directly; exchanging it for type 3 makes it usable.
        EXPECT_EQ(alice.AppDecrypt(head, cipher).code, -577);
        head = alice.ExchangeHead(head, 3).value();
      }
      EXPECT_EQ(alice.AppDecrypt(head, cipher).value(), plain);
    }
  }
  EXPECT_EQ(alice.MakeHead(6).code, -521);
  EXPECT_EQ(alice.MakeHead(4).code, -521);
  EXPECT_EQ(alice.MakeHead(5, Bytes(65536)).code, -521);
}

TEST_F(Applications, AnEnvelopeOpensForItsAddresseeInTheVersionItNames) {
  alice.FetchCertificates();
  bob.FetchCertificates();
  const Bytes local = alice.MakeHead(3).value();
  const Bytes cipher = alice.AppEncrypt(local, plain).value();
  const Bytes envelope = alice.ExchangeHead(local, 2, bob.Certificate(1).value()).value();
  EXPECT_EQ(bob.AppDecrypt(envelope, cipher).value(), plain);
  EXPECT_EQ(bob.AppDecrypt(local, cipher).code, -443);
  EXPECT_EQ(alice.AppDecrypt(envelope, cipher).code, -593);
  EXPECT_EQ(alice.MakeHead(2, bob.Certificate(2).value()).code, -592);

  // One version later Bob still opens the envelope, even after a restart, but after a second raise
  // he no longer can.
  centre.RaiseKeyVersion();
  bob.FetchCertificates();
  bob.Restart();
  EXPECT_EQ(bob.AppDecrypt(envelope, cipher).value(), plain);
  centre.RaiseKeyVersion();
  bob.FetchCertificates();
  EXPECT_EQ(bob.AppDecrypt(envelope, cipher).code, -573);
  // The failed decryption makes the next request name version 1 in bytes 36 and 37, and only that
  // one: the request after it carries 0 there. The answer to the first is accepted although
  // another request followed.
  const Reply named = bob.CertRequest();
  EXPECT_EQ(Slice(named.value(), 36, 2), BigEndian(1, 2));
  EXPECT_EQ(Slice(bob.CertRequest().value(), 36, 2), BigEndian(0, 2));
  EXPECT_EQ(bob.Call("lib_so_apply_ECC_key_response", {bob.AnswerTo(named)}).code, 0);
  EXPECT_EQ(bob.AppDecrypt(envelope, cipher).value(), plain);
}

TEST_F(Applications, APeerVerifiesAndConvertsASignature) {
  const Bytes start = Slice(plain, 0, 64), end = From(plain, 64);
  EXPECT_EQ(alice.AppSign(start, {1, 2, 1}).code, -561);
  alice.FetchCertificates();
  // A first piece of 36 bytes is refused, while 64 bytes pass.
  EXPECT_EQ(alice.AppSign(end, {1, 2, 1}).code, -522);
  alice.AppSign(Pattern(64, 9), {1, 2, 1}).value();  // Abandoned.
  // Starting again with piece 1 of the same id drops the abandoned start, or the signature would
  // not match plain.
  alice.AppSign(start, {1, 2, 1}).value();
  const Bytes signature = alice.AppSign(end, {1, 2, 2}).value();

  EXPECT_EQ(bob.AppVerify(plain, signature).code, 0);
  EXPECT_EQ(bob.AppVerify(start, signature).code, -443);
  EXPECT_EQ(bob.AppVerify(start, signature, {1, 0, 1}).code, -521);
  EXPECT_EQ(bob.AppVerify(plain, Flipped(signature, 400)).code, -594);
  // Resealed renews the trailing CRC, so the altered bytes get past the check that gave -594 and
  // meet the later ones.
  EXPECT_EQ(bob.AppVerify(plain, Resealed(Flipped(signature, 400))).code, -447);
  EXPECT_EQ(bob.AppVerify(plain, Resealed(Flipped(signature, 324))).code, -591);
  EXPECT_EQ(bob.AppVerify(plain, Resealed(Patched(signature, 8, alice.Certificate(1).value()))).code, -592);

  const auto convert = [&](const Bytes& old) {
    return bob.Call("lib_so_third_app_convert_application_sign", {old, Out(452)});
  };
  EXPECT_EQ(convert(signature).code, -561);
  bob.FetchCertificates();
  EXPECT_EQ(convert(Resealed(Flipped(signature, 350))).code, -447);
  // Keeps 324 + 56 bytes, writes 56 into bytes 4 to 7 and appends a new CRC, which gives 384
  // bytes.
  EXPECT_EQ(convert(WithCrc(Patched(Slice(signature, 0, 324 + 56), 4, BigEndian(56, 4)))).code, -590);
  const Bytes converted = convert(signature).value();
  EXPECT_EQ(Slice(converted, 20, 8), BigEndian(1002, 8));
  // The signature is needed only with the last piece; the first goes without one.
  alice.AppVerify(start, {}, {1, 2, 1}).value();
  EXPECT_EQ(alice.AppVerify(end, converted, {1, 2, 2}).code, 0);
}

}  // namespace
}  // namespace library_test
