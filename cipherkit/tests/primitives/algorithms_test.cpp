#include "cipherkit/primitives/algorithms.h"

#include "../oracles/test_bytes.h"
#include "cipherkit/primitives/key_slots.h"

namespace {

using namespace test_bytes;

TEST(Encodings, Base64FollowsTheRfcAndSkipsLineBreaks) {
  char text[16];
  for (const auto& [plain, encoded] : {std::pair<std::string, std::string>{"", ""},
                                       {"f", "Zg=="},
                                       {"\xFF\xFF", "//8="},
                                       {"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(base64_encode(FromText(plain).data(), plain.size(), text), int(encoded.size()));
    EXPECT_EQ(text, encoded);
    Bytes decoded(plain.size());
    EXPECT_EQ(base64_decode(text, decoded.data()), int(plain.size()));
    EXPECT_EQ(ToText(decoded), plain);
  }
  uint8_t out[6];
  EXPECT_EQ(base64_decode("Zm9v\r\nYm Fy Zg", out), 6);
  EXPECT_EQ(base64_decode("Zm-v", out), -1);
  EXPECT_EQ(base64_decode("Zm\xC3v", out), -1);
  EXPECT_EQ(filename_encode(2, FromHex("01ab").data(), 2, text), 6);
  EXPECT_STREQ(text, "201AB");
}

TEST(Envelopes, KeepTheirLayoutAndDistrustTheirLengthWord) {
  uint8_t private_key[32];
  ecc_public_key public_key;
  ASSERT_EQ(GenSKPK(private_key, &public_key), 0);
  const Bytes plain = Pattern(137), k = Pattern(32);
  ecc_cipher_record record;
  ASSERT_EQ(PCICardEccEnc(plain.data(), 16, k.data(), &public_key, &record), 0);
  const Bytes image = ImageOf(record);
  EXPECT_EQ(Slice(image, 0, 4), FromHex("10000000"));
  EXPECT_EQ(Slice(image, 84, 120), Join({Slice(image, 204, 32), Bytes(88)}));

  EXPECT_EQ(PCICardEccEnc(plain.data(), 137, k.data(), &public_key, &record), 1);
  ASSERT_EQ(PCICardEccEnc(plain.data(), 136, k.data(), &public_key, &record), 0);
  Bytes opened(136);
  uint32_t size = 0;
  EXPECT_EQ(PCICardEccDec(&record, private_key, opened.data(), &size), 0);
  EXPECT_EQ(opened, Slice(plain, 0, size));
  for (uint32_t length : {137u, 0xFFFFFFA0u}) {
    record.length = length;
    EXPECT_EQ(PCICardEccDec(&record, private_key, opened.data(), &size), -1);
  }
}

class KeySlots : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CipAlgoTest_InitRes(0), 0);
    ASSERT_EQ(CipAlgoTest_InitRes(1), 0);
  }

  const slot_key_part& first_ = gInnerSpace[0].keys;
  const slot_key_part& second_ = gInnerSpace[1].keys;
  uint8_t* handle_ = nullptr;
};

TEST_F(KeySlots, KeysDrawnInTheSameSecondDiffer) {
  EXPECT_NE(ImageOf(first_.kek), ImageOf(second_.kek));
  EXPECT_NE(ImageOf(first_.sign_private_key), ImageOf(first_.encrypt_private_key));
}

TEST_F(KeySlots, HandOutSixteenHandlesAndTakeBackOnlyExactOnes) {
  const Bytes key = Pattern(16);
  for (auto& expected : gInnerSpace[0].handles) {
    ASSERT_EQ(CipAlgo_ImportKey(0, nullptr, key.data(), &handle_), 0);
    EXPECT_EQ(handle_, expected);
  }
  EXPECT_EQ(CipAlgo_ImportKey(0, nullptr, key.data(), &handle_), 11);

  uint8_t* fourth = gInnerSpace[0].handles[3];
  EXPECT_EQ(freeHandle(0, nullptr), 1);
  EXPECT_EQ(freeHandle(5, fourth), 2);
  EXPECT_EQ(freeHandle(0, fourth + 1), 3);
  EXPECT_EQ(freeHandle(1, fourth), 3);
  EXPECT_EQ(CipAlgo_DestroyKey(0, nullptr, &fourth), 0);
  EXPECT_EQ(ImageOf(gInnerSpace[0].handles[3]), Bytes(100));
  EXPECT_EQ(MallocHandle(0, &handle_), 0);
  EXPECT_EQ(handle_, fourth);
}

TEST_F(KeySlots, FailedCallsKeepNoHandle) {
  const ecc_public_key off_curve{};
  ecc_public_key temporary;
  ecc_cipher_record oversized;
  ASSERT_EQ(CipAlgo_ExternalEncrypt_ECC(0, nullptr, &first_.encrypt_public_key, Pattern(101).data(), 101,
                                        &oversized),
            0);
  EXPECT_EQ(CipAlgo_ImportKeyWithISK_ECC(0, nullptr, &oversized, &handle_), -1);
  EXPECT_EQ(CipAlgo_GenerateAgreementDataAndKeyWithECC(0, nullptr, first_.device_id, first_.device_id,
                                                       &off_curve, &off_curve, &temporary, &handle_),
            5);
  EXPECT_EQ(ImageOf(gInnerSpace[0].handle_busy), Bytes(16));
}

TEST_F(KeySlots, ASlotAboveFourIsRefused) {
  uint8_t buffer[64] = {};
  ecc_public_key key;
  EXPECT_NE(CipAlgoTest_InitRes(5), 0);
  EXPECT_NE(CipAlgoTest_GenID(5, buffer), 0);
  EXPECT_NE(CipAlgo_AKDCWriteKey(5, nullptr, &first_), 0);
  EXPECT_NE(CipAlgo_ExportEncPublicKey(5, nullptr, &key), 0);
  EXPECT_NE(CipAlgo_SessionKeyEncrypt(5, nullptr, buffer, buffer), 0);
  EXPECT_NE(CipAlgo_InternalSign_ECC(5, nullptr, buffer, 32, buffer), 0);
  EXPECT_EQ(ImageOf(buffer), Bytes(64));
}

TEST_F(KeySlots, TwoSlotsAgreeOnAKeyAndCipherWithIt) {
  CipAlgoTest_GenID(0, FromText("left").data());
  ecc_public_key first_temporary, second_temporary;
  uint8_t *agreement, *second_handle;
  ASSERT_EQ(CipAlgo_GenerateAgreementDataWithECC(0, nullptr, nullptr, &first_temporary, &agreement), 0);
  ASSERT_EQ(CipAlgo_GenerateAgreementDataAndKeyWithECC(1, nullptr, second_.device_id, first_.device_id,
                                                       &first_.encrypt_public_key, &first_temporary,
                                                       &second_temporary, &second_handle),
            0);
  ASSERT_EQ(CipAlgo_GenerateKeyWithECC(0, nullptr, second_.device_id, &second_.encrypt_public_key,
                                       &second_temporary, agreement, &handle_),
            0);
  EXPECT_EQ(gInnerSpace[0].handle_busy[0], 0);

  const Bytes plain = Pattern(32), iv = Pattern(16, 2);
  Bytes data(32);
  ASSERT_EQ(CipAlgo_Encrypt(0, 1, nullptr, handle_, iv.data(), plain.data(), 32, data.data()), 0);
  EXPECT_EQ(data, OpenSslSm4("cbc", Bytes(handle_, handle_ + 16), iv, plain));
  EXPECT_EQ(CipAlgo_Decrypt(1, 2, nullptr, second_handle, iv.data(), data.data(), 32, data.data()), 11);
  ASSERT_EQ(CipAlgo_Decrypt(1, 1, nullptr, second_handle, iv.data(), data.data(), 32, data.data()), 0);
  EXPECT_EQ(data, plain);
}

}  // namespace
