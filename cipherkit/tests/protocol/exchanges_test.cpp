/*
 * Runs the activation, channel, key call and destroy exchanges once per protocol version and
 * compares the bytes with layouts spelled out by hand and with results from OpenSSL. In a typical
 * test the device builds a request, the centre answers and the device takes the answer, after
 * which the steps are repeated with altered messages. Order matters: a channel needs an activated
 * device, and a key call needs the keys that the channel left on both sides. Expected values come
 * in pairs, version 1 first, because the versions differ in offsets and in result codes.
 */
#include "../oracles/openssl_sm2.h"
#include "parties.h"

namespace {

using namespace parties;

class Exchanges : public testing::TestWithParam<int> {
 protected:
  /// The value for the version under test.
  template <typename T>
  T In(T version_1, T version_2) const {
    // Both arguments are evaluated whichever is returned, so neither may fail or have a side
    // effect in the other version.
    return GetParam() == 1 ? version_1 : version_2;
  }

  // The big-endian length leaves out the four head bytes: a total of 300 gives 296, or 0x0128.
  // Totals above 65539 would lose their upper bits here.
  Bytes Head(uint8_t type, size_t total) const {
    return {uint8_t(GetParam()), type, uint8_t((total - 4) >> 8), uint8_t(total - 4)};
  }

  /// For messages and certificates alike: the last 68 bytes are 64 and the signature of the rest.
  void ExpectSigned(const Bytes& message, const Bytes& point, const Bytes& signer_id) {
    // A 300-byte message has a signed body of 300 - 68 = 232 bytes. Anything shorter than 68 would
    // wrap the subtraction, so callers must settle the size first.
    const Bytes body = Slice(message, 0, message.size() - 68);
    EXPECT_EQ(Slice(message, body.size(), 4), FromHex("00000040"));
    // Version 1 hands over the SM3 digest with an empty ID, so signer_id has no effect there;
    // version 2 hands over the body itself together with the ID.
    openssl_.ExpectValid(point, In(OpenSslSm3(body), body), Slice(message, body.size() + 4, 64),
                         In({}, signer_id));
  }

  Bytes OpenEnvelope(const Bytes& message, size_t at, size_t size) {
    // An envelope takes 4 + 64 + 136 + 32 = 236 bytes: a word, a point, room for ciphertext and a
    // tail. The tail stays at offset 204 however short the ciphertext is, so the unused room is
    // cut out here.
    return openssl_.Decrypt(ImageOf(device_.record.encrypt_private_key),
                            Join({Slice(message, at + 4, 64 + size), Slice(message, at + 204, 32)}));
  }

  Bytes Flag(const Bytes& request_number) const {
    const Bytes id = ImageOf(device_.id), uid = ImageOf(device_.uid), centre = ImageOf(kCentreId);
    return Join({In(Join({id, uid, centre}), Join({ImageOf(kTid), uid, centre, id})),
                 ImageOf(kChannelVersion), ImageOf(kKeyVersion), request_number});
  }

  Bytes CentrePoint() const { return ImageOf(gInnerSpace[kSlot].keys.sign_public_key.point); }

  // Declaration order counts: the device uses the centre's slot while it is being built and keeps
  // a reference to the centre, so the centre must come first and be destroyed last.
  Centre centre_{GetParam()};
  Device device_{centre_, 1};
  OpenSslSm2 openssl_;
};

INSTANTIATE_TEST_SUITE_P(Version, Exchanges, testing::Values(1, 2), testing::PrintToStringParamName());

TEST_P(Exchanges, OpenSslVerifiesAndOpensAnActivation) {
  const Bytes request = Ok(device_.ActivationRequest());
  ASSERT_EQ(request.size(), In(300u, 308u));
  const Bytes user = Join({In({}, ImageOf(kTid)), ImageOf(device_.uid)});
  EXPECT_EQ(Slice(request, 0, In(84, 92)), Join({Head(0x11, request.size()), device_.quvid, user, Bytes(8)}));
  const Bytes sign_point = Slice(request, In(156, 164), 64);
  ExpectSigned(request, sign_point, Bytes(4));

  const Bytes answer = Ok(device_.ActivationAnswer(request));
  ASSERT_EQ(answer.size(), In(1216u, 1256u));
  const Bytes id = ImageOf(device_.id), centre_id = ImageOf(kCentreId);
  // The two IDs swap places between the versions. Later tests overwrite the second of the closing
  // four bytes, at offset 85 or 93.
  EXPECT_EQ(Slice(answer, 0, In(88, 96)), Join({Head(0x12, answer.size()),
                                                device_.quvid,
                                                user,
                                                In(Join({id, centre_id}), Join({centre_id, id})),
                                                {1, 1, 1, 2}}));
  // Two envelopes and four certificates come before the caller's bytes: 88 + 2 * 236 + 4 * 144 =
  // 1136, or 96 + 2 * 236 + 4 * 152 = 1176.
  EXPECT_EQ(Slice(answer, In(1136, 1176), 12), kCallerInfo);
  ExpectSigned(answer, CentrePoint(), centre_id);

  // This is the second certificate, at 560 + 144 or 568 + 152. Its own length field reads 0x8c =
  // 140 = 144 - 4, or 0x94 = 148, and it must certify the point that the request carried.
  const Bytes sign_cert = Slice(answer, In(704, 720), In(144, 152));
  EXPECT_EQ(Slice(sign_cert, 0, In(76, 84)),
            Join({In(FromHex("0101008cd0000001"), FromHex("21020094d0000001c0c1c2c301000001")),
                  {0, 1, 0, 0},
                  sign_point}));
  // The authority signs the device's certificate directly in version 1, while in version 2 the
  // centre does. The fourth certificate, at 560 + 3 * 144 = 992 or 568 + 3 * 152 = 1024, is signed
  // by the authority in both.
  ExpectSigned(sign_cert, In(ImageOf(gCAPK.point), CentrePoint()), centre_id);
  ExpectSigned(Slice(answer, In(992, 1024), In(144, 152)), ImageOf(In(gCAPK, gCAPKV2).point), Bytes(4));

  ASSERT_EQ(device_.TakeActivation(answer), 0);
  const Bytes record = ImageOf(device_.record);
  EXPECT_EQ(Slice(record, 64, 16), Join({ImageOf(device_.uid), id, centre_id}));
  // The download key is checked from both ends: as OpenSSL opens it with the device's private key,
  // and as the centre's slot reveals it.
  EXPECT_EQ(Slice(record, 96, 16), OpenEnvelope(answer, In(88, 96), 16));
  EXPECT_EQ(Slice(record, 96, 16), Centre::Reveal(device_.tk.key));
  const Bytes secrets = OpenEnvelope(answer, In(324, 332), In(48, 64));
  EXPECT_EQ(Slice(record, 116, 32), Slice(secrets, 0, 32));
  EXPECT_EQ(Slice(record, 212, In(576, 608)), Slice(answer, In(560, 568), In(576, 608)));
  const Bytes rmac_input = Join({id, centre_id, {3}, Bytes(7)});
  // Version 2 derives these bytes as one SM4 block over the two IDs, a 3 and seven zeros (4 + 4 +
  // 1 + 7 = 16). In version 1 they stay zero.
  EXPECT_EQ(Slice(record, 828, 16),
            In(Bytes(16), OpenSslSm4("ecb", Centre::Reveal(centre_.rmac_root), {}, rmac_input)));
}

TEST_P(Exchanges, RenewalChangesOnlyTheUser) {
  device_.Activate();
  const Bytes before = ImageOf(device_.record);
  device_.uid[7] = 9;
  const Bytes answer = Ok(device_.ActivationAnswer(Ok(device_.ActivationRequest(cipherkit::kRenewal))));
  // Building a renewal request clears the stored user, which returns only when the answer is
  // taken.
  EXPECT_EQ(ImageOf(device_.record.uid), Bytes(8));
  EXPECT_EQ(answer.size(), In(168u, 176u));
  EXPECT_EQ(device_.TakeActivation(Flipped(answer, 75)), In(10, -447));
  ASSERT_EQ(device_.TakeActivation(answer), 0);
  // The user starts at offset 64 of the record, so its last byte is at 71.
  EXPECT_EQ(ImageOf(device_.record), Patched(before, 71, {9}));
}

TEST_P(Exchanges, GenuineAnswersForAnotherDeviceAreRefused) {
  Device other(centre_, 2);
  other.Activate();
  const Bytes renewal = Ok(other.ActivationAnswer(Ok(other.ActivationRequest(cipherkit::kRenewal))));
  const Bytes new_keys = Ok(other.ActivationAnswer(Ok(other.ActivationRequest())));
  device_.Activate();
  EXPECT_EQ(device_.TakeActivation(renewal), In(11, -443));
  EXPECT_EQ(device_.TakeActivation(new_keys), In(11, -443));

  // Nor does its device number help, with another ID or with none yet.
  std::copy_n(other.quvid.data(), 64, device_.record.quvid);
  // The renewal still fails on the ID. The other answer brings an ID of its own, so it passes the
  // identity check and fails later, at an envelope made for the other device's key.
  EXPECT_EQ(device_.TakeActivation(renewal), In(11, -443));
  EXPECT_EQ(device_.TakeActivation(new_keys), In(6, -430));
  device_.record = {};
  // An all-zero message would equal the identity fields of an empty record, so equality alone must
  // not count as a match.
  EXPECT_EQ(device_.TakeActivation(Patched(Bytes(renewal.size()), In(85, 93), {2})), In(11, -443));
}

TEST_P(Exchanges, ActivationNeedsTheAuthorityAndAWholeDelivery) {
  const Bytes request = Ok(device_.ActivationRequest());
  const Bytes answer = Ok(device_.ActivationAnswer(request));
  EXPECT_EQ(device_.ActivationAnswer(Flipped(request, 70)).code, In(1, -447));
  EXPECT_EQ(device_.TakeActivation(Flipped(answer, 200)), In(5, -447));
  // Offset 79 or 91 is the last byte of the device ID. The code differs from the one for byte 200,
  // so this is caught ahead of the message signature.
  EXPECT_EQ(device_.TakeActivation(Flipped(answer, In(79, 91))), In(1, -408));
  EXPECT_EQ(device_.TakeActivation(Patched(answer, In(85, 93), {3})), In(11, -443));

  // Correctly signed, but with a download key that fails its check, then with one that is too long.
  device_.tk.check_block[0] ^= 1;
  // The centre signs whatever tk holds, so the signature passes and only the check block can
  // reveal the fault.
  EXPECT_EQ(device_.TakeActivation(Ok(device_.ActivationAnswer(request))), In(9, -446));
  // The plaintext is 136 bytes where a key has 16. The altered check block is still in place, so
  // the result also shows that the length is judged first.
  CipAlgo_ExternalEncrypt_ECC(kSlot, nullptr, &centre_.v2.encrypt.public_key, Pattern(136).data(), 136,
                              &device_.tk_envelope);
  EXPECT_EQ(device_.TakeActivation(Ok(device_.ActivationAnswer(request))), In(6, -430));

  // These are globals, but the Centre constructor generates them again, so the next test is
  // unaffected.
  gCAPK = gCAPKV2 = {};
  EXPECT_EQ(device_.TakeActivation(answer), In(1, -447));
}

TEST_P(Exchanges, ChannelGivesBothSidesTheSameKeys) {
  device_.Activate();
  const Bytes request = device_.ChannelRequest();
  ASSERT_EQ(request.size(), In(520u, 696u));
  EXPECT_EQ(Slice(request, 0, In(28, 36)), Join({Head(0x21, request.size()), Flag(Bytes(4))}));
  ExpectSigned(request, openssl_.PointOf(ImageOf(device_.record.sign_private_key)), ImageOf(device_.id));

  const Bytes answer = Ok(device_.ChannelAnswer(request));
  ASSERT_EQ(answer.size(), In(608u, 632u));
  EXPECT_EQ(Slice(answer, 0, In(32, 40)), Join({Head(0x22, answer.size()), Flag(Bytes(4)), {1, 0, 0, 0}}));
  ExpectSigned(answer, CentrePoint(), ImageOf(kCentreId));
  EXPECT_EQ(device_.TakeChannel(Flipped(answer, 50)), In(4, -447));
  EXPECT_EQ(device_.TakeChannel(Flipped(answer, 450)), In(2, -447));

  // Stored centre certificates are not checked again.
  gCAPK = gCAPKV2 = {};
  ASSERT_EQ(device_.TakeChannel(answer), 0);
  // These comparisons must precede the ChannelAnswer calls below, which pass centre_ek and
  // centre_ak as outputs again.
  EXPECT_EQ(device_.Reveal(device_.ek), Centre::Reveal(device_.centre_ek));
  EXPECT_EQ(device_.Reveal(device_.ak), Centre::Reveal(device_.centre_ak));
  EXPECT_NE(device_.Reveal(device_.ek), device_.Reveal(device_.ak));
  EXPECT_EQ(device_.Reveal(device_.ulpk), Centre::Reveal(centre_.ulpk.key));
  EXPECT_EQ(device_.ChannelAnswer(request).code, In(1, -447));
  EXPECT_EQ(device_.ChannelAnswer(request, 0).code, 0);

  // A new request replaces scratch, so the earlier answer no longer fits although its signature is
  // sound.
  device_.ChannelRequest();
  EXPECT_EQ(device_.TakeChannel(answer), In(7, -448));
  device_.scratch = {};
  EXPECT_EQ(device_.TakeChannel(answer), In(5, -429));
}

TEST_P(Exchanges, ChannelRequestsWithBadPointsDoNotBlockTheSlot) {
  device_.Activate();
  Bytes request = Flipped(device_.ChannelRequest(), 150);
  const size_t body = request.size() - 68;
  // The changed byte spoils the signature, so the body is signed again; otherwise the signature
  // check would refuse the request before its point was looked at.
  if (device_.is_v2) {
    GenSignwithoutPCIV2(request.data(), body, device_.record.sign_private_key, &device_.v2.sign.public_key,
                        device_.id, 4, &request[body + 4]);
  } else {
    GenSignwithoutPCI(request.data(), body, device_.record.sign_private_key, &request[body + 4]);
  }
  // The slot keeps 16 busy flags. If each refusal held on to a handle, the seventeenth call would
  // find none and return another code.
  for (int i = 0; i < 17; ++i) ASSERT_EQ(device_.ChannelAnswer(request, 0).code, In(7, -323));
}

TEST_P(Exchanges, OpenSslUnwrapsTheKeyOfAKeyCall) {
  device_.Connect();
  const centre_key_record key = Centre::NewKey();
  const Bytes flag = Flag(ImageOf(kRequestNumber)), wanted = {2, 2, 1, 2};
  const Bytes request = Ok(device_.KeyRequest());
  EXPECT_EQ(Slice(request, 0, request.size() - 16), Join({Head(0x31, request.size()), flag, wanted, kIndex}));

  const Bytes answer = Ok(device_.KeyAnswer(request, key));
  ASSERT_EQ(answer.size(), request.size() + 72);
  const size_t block = In(36, 44);
  EXPECT_EQ(Slice(answer, 0, block + 4),
            Join({Head(0x32, answer.size()), flag, {1, 0, 0, 0}, wanted, {16, 16, 0, 0}}));
  EXPECT_EQ(Slice(answer, block + 68, 12), kIndex);
  // Two layers come off in turn: CBC under the channel's ek with the IV from the message, then ECB
  // under the download key from activation.
  const Bytes for_device = OpenSslSm4("cbc", device_.Reveal(device_.ek), Slice(answer, block + 4, 16),
                                      Slice(answer, block + 20, 16), {"-d", "-nopad"});
  const Bytes clear =
      OpenSslSm4("ecb", ImageOf(device_.record.download_key), {}, for_device, {"-d", "-nopad"});
  EXPECT_EQ(clear, Centre::Reveal(key.key));

  ASSERT_EQ(device_.TakeKey(answer), 0);
  // The device stores 32 bytes under kpk: the key (16), its CRC (4) and 12 zeros.
  EXPECT_EQ(ImageOf(device_.fetched), OpenSslSm4("ecb", ImageOf(device_.record.kpk), {},
                                                 Join({WithCrc(Join({clear, Bytes(4)})), Bytes(12)})));
  // One code for every offset, head included, shows that the MAC is checked before any field is
  // acted on.
  for (size_t at = 0; at < answer.size(); ++at)
    ASSERT_EQ(device_.TakeKey(Flipped(answer, at)), In(4, -448)) << at;
  EXPECT_EQ(device_.KeyAnswer(Flipped(request, 30), key).code, In(2, -448));
  device_.record.download_key[0] ^= 1;
  EXPECT_EQ(device_.TakeKey(answer), In(7, -399));
}

TEST_P(Exchanges, EveryCutMessageIsRefused) {
  const Bytes activation = Ok(device_.ActivationRequest()),
              activated = Ok(device_.ActivationAnswer(activation));
  // Past its fixed part a cut only moves the signature, which is slow to check; a few cuts do.
  ExpectEveryCutRefused(Slice(activation, 0, In(295, 303)),
                        [&](const Bytes& cut) { return device_.ActivationAnswer(cut).code; });
  ExpectEveryCutRefused(Slice(activated, 0, In(1210, 1250)),
                        [&](const Bytes& cut) { return device_.TakeActivation(cut); });
  ASSERT_EQ(device_.TakeActivation(activated), 0);

  const Bytes channel = device_.ChannelRequest(), opened = Ok(device_.ChannelAnswer(channel));
  ExpectEveryCutRefused(channel, [&](const Bytes& cut) { return device_.ChannelAnswer(cut).code; });
  ExpectEveryCutRefused(opened, [&](const Bytes& cut) { return device_.TakeChannel(cut); });
  ASSERT_EQ(device_.TakeChannel(opened), 0);

  // ChannelAnswer has refused many cuts since it built the opened answer, yet centre_ak must still
  // match the device's key here.
  const Bytes call = Ok(device_.KeyRequest()), key = Ok(device_.KeyAnswer(call, centre_.ulpk));
  ExpectEveryCutRefused(call, [&](const Bytes& cut) { return device_.KeyAnswer(cut, centre_.ulpk).code; });
  ExpectEveryCutRefused(key, [&](const Bytes& cut) { return device_.TakeKey(cut); });
  EXPECT_EQ(device_.TakeKey(Slice(key, 0, In(123, 131))), In(1, -449));
}

TEST_P(Exchanges, BuildersRefuseWhatTheHeadCannotCount) {
  device_.Connect();
  const Bytes before = ImageOf(device_.record);
  const int too_long = In(200, -449);
  // The head's 16 bits allow 65535 + 4 = 65539 bytes. Version 1 adds 288 to the caller's bytes,
  // and 288 + 65300 = 65588.
  EXPECT_EQ(device_.ActivationRequest(cipherkit::kNewKeys, Bytes(65300)).code, too_long);
  EXPECT_EQ(device_.ActivationRequest(3).code, In(4, -443));
  EXPECT_EQ(ImageOf(device_.record), before);
  EXPECT_EQ(device_.KeyRequest(Bytes(65500)).code, too_long);
  // Ten is not a multiple of four. The next index has an acceptable size, but its length word
  // 0xfffffffc plus 4 wraps to 0 in 32 bits.
  EXPECT_EQ(device_.KeyRequest(Bytes(10)).code, In(103, -396));
  EXPECT_EQ(device_.KeyRequest(FromHex("fffffffc00000000")).code, In(104, -396));
  // These requests fit, but their answers would not.
  EXPECT_EQ(device_.KeyAnswer(Ok(device_.KeyRequest(Bytes(65460))), centre_.ulpk).code, too_long);
  EXPECT_EQ(device_.ActivationAnswer(Ok(device_.ActivationRequest(cipherkit::kNewKeys, Bytes(65000)))).code,
            too_long);
}

TEST_P(Exchanges, DestroyNeedsTheCodeThatTheCentreDerives) {
  device_.Activate();
  Bytes destroy(16), report(16);
  ASSERT_EQ(device_.is_v2
                ? CipProcV2_AKDC_GenABCode(kSlot, device_.id, kCentreId, &device_.v2.encrypt,
                                           &device_.v2.sign, centre_.code_key, destroy.data(), report.data())
                : CipProc_AKDC_GenABCode(kSlot, device_.id, kCentreId, &device_.v1.encrypt, &device_.v1.sign,
                                         centre_.code_key, destroy.data(), report.data()),
            0);
  const Bytes id = ImageOf(device_.id), uid = ImageOf(device_.uid);
  const Bytes command = WithCrc(Join(
      {In(Join({Head(0x41, 36), id, Pattern(8)}), Join({Head(0x41, 48), Bytes(16), ImageOf(kCentreId), id})),
       destroy, Bytes(4)}));
  const auto verify = [&](const Bytes& bytes) {
    return In(CipProc_ASDK_Destroy_cmd_Verify, CipProcV2_ASDK_Destroy_cmd_Verify)(&device_.record,
                                                                                  bytes.data(), bytes.size());
  };
  EXPECT_EQ(verify(command), 0);
  // The CRC is renewed so that a later check has to catch the change. The next line leaves it
  // stale and gets the CRC's own code.
  EXPECT_EQ(verify(WithCrc(Flipped(command, 3))), In(2, -449));
  EXPECT_EQ(verify(Flipped(command, 30)), In(3, -443));
  // Offset 7 or 27 is the last byte of the device ID, while offset 30 lies inside the destroy code
  // in both versions.
  EXPECT_EQ(verify(WithCrc(Flipped(command, In(7, 27)))), In(4, -398));
  EXPECT_EQ(verify(WithCrc(Flipped(command, 30))), In(6, -397));
  ExpectEveryCutRefused(command, verify);

  const Bytes written = Ok(Written([&](uint8_t* out, uint32_t* size) {
    return In(CipProc_ASDK_Get_Destroy_Report, CipProcV2_ASDK_Get_Destroy_Report)(&device_.record, 2, out,
                                                                                  size);
  }));
  EXPECT_EQ(
      written,
      WithCrc(Join({In(Join({Head(0x42, 40), id, uid}), Join({Head(0x42, 48), Bytes(8), uid, Bytes(4), id})),
                    {0, 0, 0, 2},
                    report,
                    Bytes(4)})));
}

}  // namespace
