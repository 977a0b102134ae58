/*
 * Tests the keys that belong to a user rather than to a device: how they are delivered, how they
 * sign, and how the heads that carry a data key and a MAC key are made, opened and converted. Two
 * users under one centre each go through activation, a channel and a delivery of their key package
 * before a test starts. Tests then pass one user's stores, pairs or heads to the other and expect
 * a refusal, or rebuild the bytes with OpenSSL. All of it runs on version 2 routines, the default
 * of Centre.
 */
#include "cipherkit/protocol/user_keys.h"

#include "../oracles/openssl_sm2.h"
#include "parties.h"

namespace {

using namespace parties;

/// The data IV, the data key and the MAC key of a head.
struct Keys {
  // Byte arrays only, so there is no padding and the image of the struct is the 48 bytes of IV,
  // data key and MAC key in that order. The comparisons with keys_ depend on this.
  uint8_t iv[16], data[16], mac[16];
};

struct User : Device {
  User(const Centre& centre, uint8_t number) : Device(centre, number) {
    // The channel must exist first, because the package is requested and delivered under its MAC
    // key.
    Connect();
    uint32_t size;
    EXPECT_EQ(CipProcV2_AKDC_GenUcert(kSlot, kTid, uid, kKeyVersion, &centre.v2.sign, &centre.v2.encrypt,
                                      &package, &size),
              0);
    EXPECT_EQ(Take(Answer(package)), 0);
  }

  // The package is a parameter, so a test can have the centre deliver a wrong or altered one under
  // a MAC that is still correct.
  Bytes Answer(const user_key_package& keys) const {
    const Bytes request = Ok(Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_ASDK_UcertCallReq(&record, nullptr, kKeyVersion, kChannelVersion, &ak, out, size);
    }));
    return Ok(Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_AKDC_UcertCallProc(kSlot, request.data(), request.size(), centre_ak, &v2.encrypt,
                                          &keys, sizeof keys, kAvailable, out, size);
    }));
  }

  int Take(const Bytes& answer) {
    uint32_t store_size, encrypt_at, encrypt_size, sign_at, sign_size;
    uint8_t version[2];
    // The same store_size receives both sizes and is not read afterwards. The offsets count from
    // the start of the answer, which is why the pairs are cut from it below.
    const int code = CipProcV2_ASDK_UcertCallAck(&record, answer.data(), answer.size(), nullptr, &ak,
                                                 encrypt_store, &store_size, &encrypt_at, &encrypt_size,
                                                 sign_store, &store_size, &sign_at, &sign_size, version);
    // On a refusal the pairs keep their former values. The stores were handed to the routine
    // directly and have no such protection here.
    if (code != 0) return code;
    encrypt_pair = Slice(answer, encrypt_at, encrypt_size);
    sign_pair = Slice(answer, sign_at, sign_size);
    EXPECT_EQ(ImageOf(version), ImageOf(kKeyVersion));
    return 0;
  }

  Result OpenMwk(const Bytes& head) const {
    // Zeroed so that the bytes returned after a refusal are defined.
    Keys keys{};
    const int code = CipProcV2_ASDK_AnalysisMWK(&record, head.data(), head.size(), encrypt_store, 64, keys.iv,
                                                keys.data, keys.mac);
    return {code, ImageOf(keys)};
  }

  Result OpenLwk(const Bytes& head) const {
    Keys keys{};
    const int code =
        CipProcV2_ASDK_AnalysisLWK(&record, head.data(), head.size(), keys.iv, keys.data, keys.mac, nullptr);
    return {code, ImageOf(keys)};
  }

  user_key_package package;
  uint8_t encrypt_store[64], sign_store[64];
  Bytes encrypt_pair, sign_pair;
};

class UserKeys : public testing::Test {
 protected:
  // Also fills keys_, which later comparisons use, so a test has to compare with the head made
  // last.
  Bytes MwkForBob() {
    return Ok(Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_ASDK_GenMWK(&alice_.record, bob_.encrypt_pair.data(), 316, out, size, keys_.iv,
                                   keys_.data, keys_.mac);
    }));
  }

  Result OpenOnCentre(const Bytes& head) {
    Keys keys{};
    const int code = CipProcV2_AKDC_AnalysisSM2MailHead(kSlot, head.data(), head.size(), &bob_.package.escrow,
                                                        0, keys.iv, keys.data, keys.mac);
    // The centre returns the two keys in its slot's protected form and only the IV in clear. After
    // a refusal the zeros are run through Reveal as well, so callers should look at the code
    // alone.
    return {code, Join({ImageOf(keys.iv), Centre::Reveal(keys.data), Centre::Reveal(keys.mac)})};
  }

  const Centre centre_;
  // Both users need a finished centre_, so it has to stay declared ahead of them.
  User alice_{centre_, 1}, bob_{centre_, 2};
  Keys keys_;
};

TEST_F(UserKeys, ADeviceTakesOnlyItsOwnUsersMatchingKeys) {
  const Bytes answer = alice_.Answer(alice_.package);
  // The last three words are sizes: 0xec = 236 for an envelope and 0x13c = 316 for each of two
  // pairs. The first pair therefore starts at 36 + 16 + 236 = 288.
  EXPECT_EQ(Slice(answer, 36, 16), FromHex("01000100000000ec0000013c0000013c"));
  EXPECT_EQ(Slice(answer, 288, 28),
            Join({FromHex("320200a0"), ImageOf(kTid), ImageOf(alice_.uid), FromHex("c0c1c2c301000102")}));
  // Byte 47 belongs to one of those sizes and byte 100 to the envelope. The differing codes show
  // that the sizes are judged before the MAC.
  EXPECT_EQ(alice_.Take(Flipped(answer, 47)), -443);
  EXPECT_EQ(alice_.Take(Flipped(answer, 100)), -448);
  ExpectEveryCutRefused(answer, [&](const Bytes& cut) { return alice_.Take(cut); });
  EXPECT_EQ(alice_.Take(alice_.Answer(bob_.package)), -449);

  // The certificates are Alice's but the escrow envelope is Bob's, so each part is genuine and
  // only the comparison between them can fail.
  user_key_package mixed = alice_.package;
  mixed.escrow = bob_.package.escrow;
  EXPECT_EQ(alice_.Take(alice_.Answer(mixed)), -400);
  CipAlgo_ExternalEncrypt_ECC(kSlot, nullptr, &centre_.v2.encrypt.public_key, Pattern(136).data(), 136,
                              &mixed.escrow);
  EXPECT_EQ(alice_.Take(alice_.Answer(mixed)), -430);
}

TEST_F(UserKeys, OthersAndOpenSslVerifyAUsersSignature) {
  const Bytes value = Pattern(32), user = Join({ImageOf(kTid), ImageOf(alice_.uid)});
  const auto sign = [&](const uint8_t* store) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_ASDK_UGenSign(&alice_.record, store, 64, alice_.sign_pair.data(), 316, value.data(),
                                     out, size);
    });
  };
  const auto verify = [&](const Bytes& pair, const Bytes& record) {
    return CipProcV2_AKDC_UVerifySign(kSlot, pair.data(), pair.size(), value.data(), record.data(),
                                      record.size());
  };
  // Two separate refusals: Alice's own store of the wrong kind, then a store of the right kind
  // that belongs to another device.
  EXPECT_EQ(sign(alice_.encrypt_store).code, -443);
  EXPECT_EQ(sign(bob_.sign_store).code, -446);
  const Bytes record = Ok(sign(alice_.sign_store));
  EXPECT_EQ(Slice(record, 0, 60), Join({{'U', '2', 'S', 2}, user, {1, 2, 0x11, 0}, value, Bytes(4)}));
  // The signature covers 4 + 16 + 4 + 32 = 56 bytes and starts at 60, after four zero bytes. The
  // user's 16 bytes serve as the signer ID, and the public point lies at offset 32 of the pair.
  OpenSslSm2().ExpectValid(Slice(alice_.sign_pair, 32, 64), Slice(record, 0, 56), Slice(record, 60, 64),
                           user);
  EXPECT_EQ(verify(alice_.sign_pair, record), 0);
  // Byte 30 is in the copy of the value, which is compared with the caller's value and so gets a
  // different code from byte 70, in the signature.
  EXPECT_EQ(verify(alice_.sign_pair, Flipped(record, 30)), -443);
  EXPECT_EQ(verify(alice_.sign_pair, Flipped(record, 70)), -447);
  EXPECT_EQ(verify(alice_.encrypt_pair, record), -443);
  EXPECT_EQ(verify(bob_.sign_pair, record), -443);
}

TEST_F(UserKeys, ACertificateMustChainToTheAuthority) {
  uint8_t uid[8], type;
  const auto verify = [&](const Bytes& pair) {
    return CipProcV2_ASDK_VerifyOtherUCert(pair.data(), pair.size(), nullptr, uid, nullptr, &type);
  };
  ASSERT_EQ(verify(bob_.sign_pair), 0);
  EXPECT_EQ(ImageOf(uid), ImageOf(bob_.uid));
  EXPECT_EQ(type, 0x31);
  // Byte 19 is the last byte of the user: 4 + 8 + 8 = 20.
  EXPECT_EQ(verify(Flipped(bob_.sign_pair, 19)), -447);
  // A pair is a user certificate of 164 bytes followed by one of 152 that must vouch for it.
  // Alice's device certificate is genuine, yet its key did not sign Bob's.
  EXPECT_EQ(verify(Patched(bob_.sign_pair, 164, ImageOf(alice_.v2.sign))), -447);
  EXPECT_EQ(verify(Slice(bob_.sign_pair, 0, 315)), -449);
}

TEST_F(UserKeys, AnMwkOpensForItsAddresseeAndTheCentreOnly) {
  const Bytes head = MwkForBob();
  EXPECT_EQ(head, WithCrc(head));
  EXPECT_EQ(Slice(head, 0, 36),
            Join({{'U', '2', 'C', 2}, Slice(bob_.encrypt_pair, 4, 20), {1, 2, 1}, Bytes(9)}));
  // The envelopes start at 36 and 272, each with its point four bytes in. One scalar used twice
  // would give the same point twice.
  EXPECT_NE(Slice(head, 40, 64), Slice(head, 276, 64)) << "both envelopes use one scalar";
  EXPECT_EQ(Ok(bob_.OpenMwk(head)), ImageOf(keys_));
  EXPECT_EQ(Ok(OpenOnCentre(head)), ImageOf(keys_));
  EXPECT_EQ(alice_.OpenMwk(head).code, -443);
  EXPECT_EQ(bob_.OpenMwk(Flipped(head, 510)).code, -446);
  ExpectEveryCutRefused(head, [&](const Bytes& cut) { return bob_.OpenMwk(cut).code; });

  // Anyone can make a sound envelope that holds more than a key.
  ecc_cipher_record oversized;
  CipAlgo_ExternalEncrypt_ECC(kSlot, nullptr, &bob_.package.encrypt_cert.public_key, Pattern(136).data(), 136,
                              &oversized);
  for (size_t at : {36, 272}) {
    // Both positions are tried because each envelope is opened separately. The CRC is left stale,
    // and the length code still comes back.
    EXPECT_EQ(bob_.OpenMwk(Patched(head, at, ImageOf(oversized))).code, -430);
    EXPECT_EQ(OpenOnCentre(Patched(head, at, ImageOf(oversized))).code, -431);
  }
}

TEST_F(UserKeys, AnLwkOpensOnItsDeviceOnly) {
  const Bytes head = Ok(Written([&](uint8_t* out, uint32_t* size) {
    return CipProcV2_ASDK_GenLWK(&alice_.record, out, size, keys_.iv, keys_.data, keys_.mac);
  }));
  const Bytes wrap_iv = Slice(head, 24, 16), kpk = ImageOf(alice_.record.kpk);
  // The layout is 24 + 16 (wrapping IV) + 16 + 16 (the wrapped keys) + 16 + 16 (data IV) + 8 = 112
  // bytes. Each key is encrypted from the same wrapping IV and not chained to the other. The 16
  // bytes at 72 are copied from the head itself, so this comparison says nothing about them.
  EXPECT_EQ(head, WithCrc(Join({FromHex("4b504b020105000000000008c0c1c2c3d000000100000000"), wrap_iv,
                                OpenSslSm4("cbc", kpk, wrap_iv, ImageOf(keys_.data)),
                                OpenSslSm4("cbc", kpk, wrap_iv, ImageOf(keys_.mac)), Slice(head, 72, 16),
                                ImageOf(keys_.iv), Bytes(8)})));
  EXPECT_EQ(Ok(alice_.OpenLwk(head)), ImageOf(keys_));
  EXPECT_EQ(bob_.OpenLwk(head).code, -443);
  // Even a change within the device ID, at 16 to 19, gives -446 and not the -443 that Bob's device
  // gave above, so the integrity check runs before the ID is compared.
  for (size_t at = 0; at < head.size(); ++at)
    EXPECT_EQ(alice_.OpenLwk(Flipped(head, at)).code, at < 6 ? -418 : -446);
  ExpectEveryCutRefused(head, [&](const Bytes& cut) { return alice_.OpenLwk(cut).code; });
}

TEST_F(UserKeys, TheKeysSurviveAChainOfAllEightConversions) {
  const device_record* device = &bob_.record;
  const uint8_t *store = bob_.encrypt_store, *pair = bob_.encrypt_pair.data(), *index = kIndex.data();
  // The conversions use two kinds of wrapping key: kind 1 is the clear bytes in raw, kind 2 a key
  // in the device's protected form, here the one that Bob received with his channel.
  const uint8_t* protected_hk = bob_.ulpk.bytes;
  const Bytes raw = Pattern(16), first = MwkForBob();
  Bytes head = first;
  const auto convert = [&](auto step) {
    // The result is built in a buffer of its own and assigned afterwards, so a step never writes
    // over the head it is reading.
    head =
        Ok(Written([&](uint8_t* out, uint32_t* size) { return step(head.data(), head.size(), out, size); }));
  };
  convert([&](auto in, auto n, auto... out) {
    return CipProcV2_ASDK_FromMWKToLWK(device, store, 64, in, n, out...);
  });
  // Each step must open with the kind and key that the step before it wrapped with: this one wraps
  // with kind 1 and raw, and the next opens with the same.
  convert([&](auto in, auto n, auto... out) {
    return CipProcV2_ASDK_FromLWKToCWK(device, in, n, 1, raw.data(), 4, kKeyVersion, index, 12,
                                       kRequestNumber, out...);
  });
  convert([&](auto in, auto n, auto... out) {
    return CipProcV2_ASDK_FromCWKToCWK(device, 1, raw.data(), in, n, 2, protected_hk, 4, kKeyVersion, index,
                                       12, kRequestNumber, out...);
  });
  convert([&](auto in, auto n, auto... out) {
    return CipProcV2_ASDK_FromCWKToLWK(device, 2, protected_hk, in, n, out...);
  });
  convert([&](auto in, auto n, auto... out) {
    return CipProcV2_ASDK_FromLWKToMWK(device, in, n, pair, 316, out...);
  });
  convert([&](auto in, auto n, auto... out) {
    return CipProcV2_ASDK_FromMWKToCWK(device, store, 64, in, n, 1, raw.data(), 4, kKeyVersion, index, 12,
                                       kRequestNumber, out...);
  });
  convert([&](auto in, auto n, auto... out) {
    return CipProcV2_ASDK_FromCWKToMWK(device, 1, raw.data(), in, n, pair, 316, out...);
  });
  // The last step addresses Alice instead of Bob, so she can open a result that began as a head
  // for him.
  convert([&](auto in, auto n, auto... out) {
    return CipProcV2_ASDK_FromMWKToMWK(device, store, 64, in, n, alice_.encrypt_pair.data(), 316, out...);
  });
  EXPECT_EQ(Ok(alice_.OpenMwk(head)), ImageOf(keys_));
  // These 32 bytes follow the second envelope, 272 + 236 = 508, and must come through every form
  // unchanged.
  EXPECT_EQ(Slice(head, 508, 32), Slice(first, 508, 32));
}

}  // namespace
