// Most telling under the address sanitizer, since the device gives every buffer its exact size.

#include <algorithm>

#include "cipherkit/primitives/algorithms.h"
#include "device.h"

namespace library_test {
namespace {

// The thread sanitizer slows SM2 a hundredfold, and learns nothing from the hundredth refusal.
#ifdef __SANITIZE_THREAD__
constexpr size_t kStride = 23;
#else
constexpr size_t kStride = 1;
#endif

using Repair = Bytes (*)(const Bytes&);

Bytes Unrepaired(const Bytes& bytes) { return bytes; }
Bytes WithRightLength(const Bytes& message) {
  return message.size() < 4 ? message : Patched(message, 2, BigEndian(message.size() - 4, 2));
}
/// The length word before a signature is neither signed nor read; restoring it leaves it out.
Bytes WithRightLengths(const Bytes& message) {
  if (message.size() < 72) return WithRightLength(message);
  return WithRightLength(Patched(message, message.size() - 68, BigEndian(64, 4)));
}
Bytes WithRightCrc(const Bytes& bytes) { return bytes.size() < 4 ? bytes : Resealed(bytes); }

/// Every truncation, two extensions, and extreme values in every word; `repair` gets them past the
/// outermost check.
std::vector<Bytes> Mutations(const Bytes& good, Repair repair) {
  std::vector<Bytes> all = {Join({good, Bytes(16)}), Join({good, Bytes(60000, 0xFF)})};
  for (size_t size = 1; size < good.size(); size += kStride) all.push_back(Slice(good, 0, size));
  for (size_t at = 0; at + 4 <= good.size(); at += 4 * kStride) {
    for (uint32_t word : {0u, 0x7FFFFFFFu, 0x88000000u, 0xFFFFFFF0u, 0xFFFFFFFCu, 0xFFFFFFFFu}) {
      all.push_back(Patched(good, at, BigEndian(word, 4)));
    }
  }
  for (Bytes& bytes : all) bytes = repair(bytes);
  all.erase(std::remove(all.begin(), all.end(), good), all.end());
  return all;
}

/// The log's hexadecimal dumps as one string of digits.
std::string DumpedBytes(const std::string& log) {
  std::string digits;
  for (size_t at = log.find("0x"); at != std::string::npos; at = log.find("0x", at + 2)) {
    digits += log.substr(at + 2, 2);
  }
  return digits;
}

class HostileInput : public TwoDevices {
 protected:
  using Target = std::function<Reply(const Bytes&)>;

  /// Only what `tolerated` approves may be accepted, and nothing may be stored.
  void Attack(const char* what, const Bytes& good, Repair repair, const Target& target,
              const std::function<bool(const Reply&)>& tolerated = nullptr) {
    const auto storage = alice.Storage();
    for (const Bytes& bad : Mutations(good, repair)) {
      const Reply reply = target(bad);
      ASSERT_TRUE(reply.code < -1 || (reply.code == 0 && tolerated && tolerated(reply)))
          << what << " gave " << reply.code << " for " << ToHex(bad).substr(0, 3000);
    }
    EXPECT_EQ(alice.Storage(), storage) << what;
    EXPECT_EQ(target(good).code, 0) << what;
  }

  void TearDown() override {
    std::vector<Bytes> secrets = {plain};
    const Bytes device = alice.StoredRecord("secure/KVR_key_info");
    for (size_t at : {88, 104, 156, 188, 836}) secrets.push_back(Slice(device, at, 16));
    for (const auto& [name, text] : alice.Storage()) {
      if (name.find("KVR") != std::string::npos) continue;
      const Bytes wrapped = Slice(alice.StoredRecord(name), name[6] == '4' ? 800 : 4, 16);
      secrets.insert(secrets.end(), {wrapped, OpenSslSm4("ecb", secrets[1], {}, wrapped, {"-d", "-nopad"})});
    }
    const std::string log = alice.Log();
    const std::string dumps = DumpedBytes(log);
    for (const Bytes& secret : secrets) {
      EXPECT_EQ(dumps.find(ToHex(Slice(secret, 0, 8))), std::string::npos);
      EXPECT_EQ(log.find(ToText(Slice(secret, 0, 8))), std::string::npos);
    }
  }

  const Target receive = [this](const Bytes& message) { return alice.Receive(message); };
  const std::function<bool(const Reply&)> gives_plain = [this](const Reply& reply) {
    return reply.value() == plain;
  };
  const std::function<bool(const Reply&)> anything = [](const Reply&) { return true; };
};

TEST_F(HostileInput, NobodyDestroysOrActivatesADeviceWithoutTheCentresKeys) {
  EXPECT_EQ(alice.Receive({2, 0x41, 0, 0}).code, -514);
  EXPECT_EQ(alice.Call("lib_so_destroy", {2, Bytes{2, 0x41, 0, 0}, Out(52)}).code, -514);

  // A renewal is checked against the stored certificate, which is still all zero.
  bob.Activate();
  const Bytes renewal = bob.AnswerTo(bob.ActivationRequest());
  const Reply request = alice.ActivationRequest();
  Bytes forged = Patched(Patched(renewal, 4, Slice(request.value(), 4, 64)), 84, Bytes(8));
  EXPECT_EQ(alice.Receive(forged).code, -559);
  EXPECT_EQ(alice.State(), 1);
  EXPECT_TRUE(alice.Storage().empty());

  alice.Receive(alice.AnswerTo(request)).value();
  EXPECT_EQ(alice.Receive(renewal).code, -559);
  EXPECT_EQ(alice.Receive(centre.DestroyCommand(1002).value()).code, -398);
}

TEST_F(HostileInput, ActivationAnswers) {
  Attack("activation", alice.AnswerTo(alice.ActivationRequest()), WithRightLengths, receive);
  Attack("renewal", alice.AnswerTo(alice.ActivationRequest()), WithRightLengths, receive);
}

TEST_F(HostileInput, ChannelAndKeyAnswers) {
  alice.Activate();
  const Bytes channel = alice.AnswerTo(alice.ChannelRequest());
  Attack("channel", channel, WithRightLengths, receive);
  const Bytes key = alice.AnswerTo(alice.SessionKeyRequest("chat"));
  Attack("key", key, WithRightLength, receive);
  Attack("unrepaired key", alice.AnswerTo(alice.SessionKeyRequest("chat")), Unrepaired, receive);

  const auto storage = alice.Storage();
  for (uint8_t version : {1, 2}) {
    for (uint8_t type : {0x12, 0x22, 0x32, 0x41}) {
      for (size_t size = 4; size < 1400; size += size < 200 ? 1 : 4) {
        const Bytes message = WithRightLength(Patched(Bytes(size, 1), 0, {version, type}));
        ASSERT_LT(alice.Receive(message).code, -1);
      }
    }
  }
  EXPECT_EQ(alice.Storage(), storage);
}

TEST_F(HostileInput, ApplicationAnswers) {
  const Bytes acl = alice.Connect().CreateAcl({1002});
  for (const auto& [exchange, request] : {std::pair("create_key", alice.CreateKeyRequest({1002})),
                                          {"apply_key", alice.ApplyKeyRequest(acl)},
                                          {"update_ACL", alice.UpdateAclRequest(acl, {})}}) {
    Attack(exchange, alice.AnswerTo(request), WithRightLength,
           [&, name = exchange](const Bytes& answer) { return alice.ReceiveForApplication(name, answer); });
  }
  Attack("certificates", alice.AnswerTo(alice.CertRequest()), WithRightLength,
         [&](const Bytes& answer) { return alice.Call("lib_so_apply_ECC_key_response", {answer}); });
}

TEST_F(HostileInput, Ciphertexts) {
  alice.Connect().FetchSessionKey("chat");
  alice.FetchOrgKey("org");
  const Target talk = [&](const Bytes& cipher) { return alice.TalkDecrypt(cipher); };
  const Target org = [&](const Bytes& cipher) { return alice.OrgDecrypt(cipher); };
  const Target local = [&](const Bytes& cipher) { return alice.LocalDecrypt(cipher); };
  const Target first_segment = [&](const Bytes& cipher) {
    return alice.Call("lib_so_talk_data_segment_decrypt", {1, 2, 1, Bytes(), cipher, Out(cipher.size())});
  };
  // Ten bytes of the data head are under no check, and nothing reads them.
  const Bytes cipher = alice.TalkEncrypt("chat", plain).value();
  Attack("conversation", cipher, Unrepaired, talk, gives_plain);
  Attack("organisation", alice.OrgEncrypt("org", plain).value(), Unrepaired, org, gives_plain);
  Attack("local", alice.LocalEncrypt(plain).value(), Unrepaired, local, gives_plain);
  Attack("first segment", cipher, Unrepaired, first_segment, anything);
  Attack(
      "split head", Slice(cipher, 0, 112), WithRightCrc,
      [&](const Bytes& head) {
        return alice.Call("lib_so_talk_data_segment_decrypt_V2",
                          {1, 1, 1, Bytes(), head, From(cipher, 112), Out(cipher.size() - 112)});
      },
      gives_plain);

  // Format 1 has no MAC, so it may decrypt to anything.
  alice.Call("lib_so_encrypt_protocal_version_sellect", {1}).value();
  const Bytes old_cipher = alice.TalkEncrypt("chat", plain).value();
  Attack("format 1", old_cipher, Unrepaired, talk, anything);
  Attack("format 1 segment", old_cipher, Unrepaired, first_segment, anything);
}

TEST_F(HostileInput, HeadsAndAclsWithGoodCrcs) {
  const Bytes acl = alice.Connect().CreateAcl({1002});
  alice.FetchApplicationKey(acl);
  alice.FetchCertificates();
  const Bytes cert = alice.Certificate(1).value();
  const Bytes head = alice.MakeHead(1, acl).value();
  const Bytes cipher = alice.AppEncrypt(head, plain).value();
  const Bytes envelope = alice.ExchangeHead(head, 2, cert).value();
  const std::string match = "lib_so_third_app_cipher_head_and_related_info_match_check";

  for (const Bytes& good : {head, envelope, alice.ExchangeHead(head, 3).value(),
                            alice.ExchangeHead(head, 5, FromText("app")).value()}) {
    Attack(
        "head", good, WithRightCrc,
        [&](const Bytes& bad) {
          alice.Call("lib_so_third_cipher_head_check", {bad, kWord});
          alice.Call(match, {bad, acl});
          alice.ExchangeHead(bad, 3);
          return alice.AppDecrypt(bad, cipher);
        },
        gives_plain);
  }
  Attack(
      "data", cipher, Unrepaired, [&](const Bytes& bad) { return alice.AppDecrypt(head, bad); }, gives_plain);
  // Only the centre can check an ACL's MAC.
  Attack(
      "ACL", acl, WithRightCrc,
      [&](const Bytes& bad) {
        alice.Check(5, {ToText(bad)});
        alice.Call(match, {head, bad});
        alice.ApplyKeyRequest(bad);
        alice.UpdateAclRequest(bad, {});
        return alice.MakeHead(1, bad);
      },
      anything);

  // Anyone can make a well-formed envelope that holds more than a key.
  ecc_cipher_record oversized;
  ASSERT_EQ(PCICardEccEnc(Pattern(136, 7).data(), 136, Pattern(32, 8).data(),
                          reinterpret_cast<const ecc_public_key*>(&cert[28]), &oversized),
            0);
  EXPECT_EQ(alice.AppDecrypt(Resealed(Patched(envelope, 36, ImageOf(oversized))), cipher).code, -430);
}

TEST_F(HostileInput, SignaturesWithGoodCrcs) {
  alice.Connect().FetchCertificates();
  // The length words of the signatures inside are under no signature, and nothing reads them.
  Attack(
      "signature", alice.AppSign(plain).value(), WithRightCrc,
      [&](const Bytes& bad) {
        EXPECT_NE(alice.AppVerify(Flipped(plain, 0), bad).code, 0);
        return alice.Call("lib_so_third_app_convert_application_sign", {bad, Out(452)});
      },
      [&](const Reply& reply) { return alice.AppVerify(plain, reply.value()).code == 0; });
}

}  // namespace
}  // namespace library_test
