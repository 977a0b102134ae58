#include "cipherkit/protocol/data_proofs.h"
#include "parties.h"

namespace {

using namespace parties;

TEST(Helpers, CrcHasNoFinalInversionAndIsBigEndian) {
  Bytes crc(4);
  GenCRC(FromText("123456789").data(), 9, crc.data());
  EXPECT_EQ(ToHex(crc), "340bc6d9");
  EXPECT_NE(VerifyCRC(FromText("123456789").data(), 9, FromHex("d9c60b34").data()), 0);
}

TEST(Authority, NothingIsIssuedWithTheZeroKeyOfAFreshProcess) {
  std::fill_n(gCASK, 32, 0);
  std::fill_n(gCASKV2, 32, 0);
  ASSERT_EQ(CipProc_AKDC_InitRes(kSlot), 0);
  Certs<cert_v1> v1;
  Certs<cert_record> v2;
  uint8_t key[16];
  EXPECT_EQ(CipProc_AKDC_ExternalKey(kSlot, kCentreId, &v1.encrypt, &v1.sign, key), 3);
  EXPECT_EQ(CipProcV2_AKDC_ExternalKey(kSlot, kCentreId, &v2.encrypt, &v2.sign, key, key), -432);
  EXPECT_EQ(CipProcV2_AKDC_ExternalKey(5, kCentreId, &v2.encrypt, &v2.sign, key, key), -330);
}

TEST(Authority, EachFieldOfACertificateHasItsOwnCode) {
  const Centre centre;
  const uint8_t zero[4] = {};
  const auto v2 = [&](uint8_t type, uint16_t length, const uint8_t* first, const uint8_t* second,
                      uint8_t kind) {
    return VerifyCertwithPCIV2(kSlot, nullptr, &centre.v2.sign, type, &gCAPKV2, length, first, second, kind);
  };
  EXPECT_EQ(v2(0x11, 148, kCentreId, zero, 1), 0);
  EXPECT_EQ(v2(0x11, 148, nullptr, kCentreId, 1), -447);
  EXPECT_EQ(v2(0x12, 148, nullptr, nullptr, 1), -410);
  EXPECT_EQ(v2(0x11, 140, nullptr, nullptr, 1), -409);
  EXPECT_EQ(v2(0x11, 148, zero, nullptr, 1), -408);
  EXPECT_EQ(v2(0x11, 148, nullptr, nullptr, 2), -406);
  EXPECT_EQ(VerifyCertwithPCI(kSlot, nullptr, &centre.v1.sign, 1, 140, kCentreId), 0);
  EXPECT_EQ(VerifyCertwithoutPCI(&centre.v1.sign, 2, 140, nullptr), 2);
  EXPECT_EQ(VerifyCertwithoutPCI(&centre.v1.sign, 1, 148, nullptr), 3);
  EXPECT_EQ(VerifyCertwithoutPCI(&centre.v1.sign, 1, 140, zero), 4);
}

TEST(CentreKeys, TheCentreDerivesADevicesEmergencyKey) {
  const Centre centre;
  Device device(centre, 1);
  device.Activate();
  Bytes key(16);
  centre_key_record derived;
  const auto both = [&](const Bytes& index) {
    return std::pair(CipProcV2_ASDK_GenBakKey(&device.record, index.data(), index.size(), key.data()),
                     CipProc_AKDC_GenGKwithTK(kSlot, index.data(), index.size(), &device.tk, &derived));
  };
  ASSERT_EQ(both(kIndex), std::pair(0, 0));
  EXPECT_EQ(key,
            OpenSslSm4("ecb", ImageOf(device.record.download_key), {}, Join({FromText("abcde"), Bytes(11)})));
  EXPECT_EQ(Centre::Reveal(derived.key), key);
  EXPECT_EQ(both(Bytes(4)), std::pair(2, 3));
  EXPECT_EQ(both(Bytes(3)), std::pair(1, 1));
  EXPECT_EQ(both(FromHex("fffffffd00000000")), std::pair(1, 1));
}

TEST(CentreKeys, SurviveASavedSlotAndANewKek) {
  const Centre centre;
  const Bytes clear = Centre::Reveal(centre.ulpk.key);
  slot_key_part saved;
  uint32_t size = 7;
  EXPECT_EQ(CipProc_AKDC_InitKeyOut(kSlot, nullptr, &size), 1);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(CipProc_AKDC_InitKeyOut(kSlot, &saved, nullptr), 1);
  EXPECT_EQ(CipProc_AKDC_InitKeyOut(1000, &saved, &size), 2);
  EXPECT_EQ(size, 0u);
  ASSERT_EQ(CipProc_AKDC_InitKeyOut(kSlot, &saved, &size), 0);
  ASSERT_EQ(size, sizeof saved);
  ASSERT_EQ(CipProc_AKDC_InitRes(kSlot), 0);

  centre_key_record moved = centre.ulpk;
  EXPECT_EQ(CipProc_AKDC_ChangeAKDCStoreKey(kSlot, &centre.ulpk, Pattern(16).data(), &moved), 3);
  EXPECT_EQ(ImageOf(moved), Bytes(52));
  ASSERT_EQ(CipProc_AKDC_ChangeAKDCStoreKey(kSlot, &centre.ulpk, saved.kek, &moved), 0);
  EXPECT_EQ(Centre::Reveal(moved.key), clear);
  EXPECT_EQ(ImageOf(moved), Patched(ImageOf(centre.ulpk), 4, ImageOf(moved.key)));

  EXPECT_EQ(CipProc_AKDC_InitKeyIn(kSlot, &saved, size - 1), 1);
  EXPECT_EQ(CipProc_AKDC_InitKeyIn(kSlot, nullptr, size), 1);
  EXPECT_EQ(CipAlgo_AKDCWriteKey(kSlot, nullptr, nullptr), 11);
  ASSERT_EQ(CipProc_AKDC_InitKeyIn(kSlot, &saved, size), 0);
  EXPECT_EQ(Centre::Reveal(centre.ulpk.key), clear);
}

TEST(DataProofs, RmacHoldsOnItsDeviceAndOnTheCentre) {
  const Centre centre;
  Device device(centre, 1);
  device.Activate();
  const Bytes value = Pattern(32);
  const Bytes block = Ok(Written([&](uint8_t* out, uint32_t* size) {
    return CipProcV2_ASDK_GenRmac(&device.record, value.data(), out, size);
  }));
  EXPECT_EQ(Slice(block, 0, 44), Join({FromHex("4d414302c0c1c2c3d0000001"), value}));
  const auto verify = [&](const Bytes& bytes) {
    return CipProcV2_ASDK_VerifyRmac(&device.record, value.data(), bytes.data(), bytes.size());
  };
  EXPECT_EQ(verify(block), 0);
  for (size_t at = 0; at < block.size(); ++at) EXPECT_EQ(verify(Flipped(block, at)), at < 44 ? -443 : -448);
  EXPECT_EQ(verify(Join({block, {0}})), -449);

  uint8_t key[16];
  CipAlgo_SessionKeyEncrypt(kSlot, nullptr, device.record.rmac_key, key);
  const Bytes from_centre = Ok(Written([&](uint8_t* out, uint32_t* size) {
    return CipProcV2_AKDC_GenRmac(kSlot, kCentreId, key, value.data(), out, size);
  }));
  EXPECT_EQ(Slice(from_centre, 8, 4), Bytes(4));
  for (const Bytes& each : {block, from_centre}) {
    EXPECT_EQ(CipProcV2_AKDC_VerifyRmac(kSlot, kCentreId, key, value.data(), each.data(), 60), 0);
  }
}

TEST(DataProofs, ADeviceChecksTheCentresSignature) {
  const Centre centre;
  Device device(centre, 1);
  device.Activate();
  const Bytes value = Pattern(32);
  const auto sign = [&](const cert_record& signer) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_AKDC_GenRSign(kSlot, &signer, value.data(), out, size);
    });
  };
  const auto verify = [&](const Bytes& bytes) {
    const int code = CipProcV2_ASDK_VerifyRSign(&device.record, value.data(), bytes.data(), bytes.size());
    EXPECT_EQ(CipProcV2_AKDC_VerifyRSign(kSlot, &centre.v2.sign, value.data(), bytes.data(), bytes.size()),
              code);
    return code;
  };
  EXPECT_EQ(sign(centre.v2.encrypt).code, -443);
  const Bytes record = Ok(sign(centre.v2.sign));
  EXPECT_EQ(Slice(record, 0, 48), Join({FromHex("45325302c0c1c2c300011100"), value, {0, 0, 0, 64}}));
  EXPECT_EQ(verify(record), 0);
  for (size_t at : {0, 5, 10, 20}) EXPECT_EQ(verify(Flipped(record, at)), -443) << at;
  for (size_t at : {9, 60}) EXPECT_EQ(verify(Flipped(record, at)), -447) << at;
  EXPECT_EQ(verify(Slice(record, 0, 111)), -449);
}

}  // namespace
