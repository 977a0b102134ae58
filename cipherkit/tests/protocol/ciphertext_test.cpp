#include <mutex>

#include "cipherkit/logging.h"
#include "cipherkit/protocol/data_cipher.h"
#include "cipherkit/protocol/data_cipher_v1.h"
#include "parties.h"
#include "testing/wait.h"

extern "C" int log_init();

namespace {

using namespace parties;
using namespace cipherkit;

constexpr size_t kCwkSize = 112;
constexpr size_t kV1HeadSize = 32;

/// One key, as the device and as the centre hold it.
class Ciphertext : public testing::Test {
 protected:
  Ciphertext() {
    std::fill_n(device_.kpk, 16, 0x4B);
    BlockAlgo_ECBEnc(Join({WithCrc(Join({raw_, Bytes(4)})), Bytes(12)}).data(), 32, device_.kpk, protected_);
  }

  Bytes Encrypt(const Bytes& plain, uint8_t mode = kModeCbc) {
    return Ok(Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_ASDK_ComInfoEnc(&device_, mode, plain.data(), plain.size(), kKeyModeProtected,
                                       protected_, 2, kKeyVersion, kIndex.data(), kIndex.size(),
                                       kRequestNumber, out, size);
    }));
  }

  /// On the device and on the centre, which have to agree but for one code.
  Result Decrypt(const Bytes& cipher) {
    const Result result = Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_ASDK_ComInfoDec(&device_, cipher.data(), cipher.size(), kKeyModeRaw, raw_.data(), out,
                                       size);
    });
    const Result on_centre = Written([&](uint8_t* out, uint32_t* size) {
      return CipProcV2_AKDC_ComInfoDec(kSlot, cipher.data(), cipher.size(), kek_form_, out, size);
    });
    const size_t shortest = CwkHeadSize(kIndex.size()) + kDataHeadSize + kCipherTailSize;
    const bool ends_within_a_block = cipher.size() > shortest && cipher.size() % 16 != 0;
    EXPECT_EQ(on_centre.code, ends_within_a_block ? -445 : result.code);
    EXPECT_EQ(on_centre.bytes, result.bytes);
    return result;
  }

  Result EncryptV1(const Bytes& plain) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return CipProc_ASDK_ComInfoEnc(&device_, plain.data(), plain.size(), kKeyModeProtected, protected_, 2,
                                     kKeyVersion, kIndex.data(), kIndex.size(), out, size);
    });
  }

  Result DecryptV1(const Bytes& cipher) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return CipProc_ASDK_ComInfoDec(&device_, cipher.data(), cipher.size(), kKeyModeProtected, protected_,
                                     out, size);
    });
  }

  Result DecryptV1OnCentre(const Bytes& cipher) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return CipProc_AKDC_ComInfoDec(kSlot, cipher.data(), cipher.size(), kek_form_, out, size);
    });
  }

  Bytes Unwrap(const Bytes& cipher, size_t iv_at, size_t key_at) {
    return OpenSslSm4("cbc", raw_, Slice(cipher, iv_at, 16), Slice(cipher, key_at, 16), {"-d", "-nopad"});
  }

  const Centre centre_;
  const uint8_t* const kek_form_ = centre_.ulpk.key;
  const Bytes raw_ = Centre::Reveal(kek_form_);
  device_record device_{};
  uint8_t protected_[32];
};

TEST_F(Ciphertext, OpenSslAloneReproducesEveryPart) {
  for (uint8_t mode : {kModeCbc, kModeCounter}) {
    for (size_t size : {0, 16, 47}) {
      SCOPED_TRACE(testing::Message() << "mode " << int{mode} << ", size " << size);
      const Bytes plain = Pattern(size), cipher = Encrypt(plain, mode);
      const Bytes data_key = Unwrap(cipher, 24, 40), mac_key = Unwrap(cipher, 24, 56),
                  iv = Slice(cipher, 88, 16);
      const Bytes check = OpenSslSm4("cbc", data_key, iv, Slice(cipher, 72, 16), {"-d", "-nopad"});
      EXPECT_EQ(check, WithCrc(check));

      const Bytes key_head = WithCrc(Join(
          {FromHex("504b000201020102"), kIndex, ImageOf(kRequestNumber), Slice(cipher, 24, 80), Bytes(8)}));
      const Bytes padded = Join({plain, Bytes(16 - size % 16, 16 - size % 16)});
      const Bytes blocks = mode == kModeCbc ? OpenSslSm4("cbc", data_key, iv, padded)
                                            : OpenSslSm4("ctr", data_key, Patched(iv, 12, Bytes(4)), padded);
      const Bytes digest = OpenSslSm3(blocks);
      const Bytes mac = Slice(OpenSslSm4("cbc", mac_key, Bytes(16), digest), 16, 16);
      EXPECT_EQ(cipher, Join({key_head, {'C', 'I', 'P', 2, mode, 1}, Bytes(10), iv, blocks, digest, mac}));
      EXPECT_EQ(Ok(Decrypt(cipher)), plain);
    }
  }
}

TEST_F(Ciphertext, DamageGivesTheCodeOfItsPlace) {
  const Bytes cipher = Encrypt(Pattern(40));
  const struct {
    size_t at;
    int code;
  } changes[] = {{0, -418},
                 {5, -446},
                 {8, -449},
                 {45, -446},
                 {kCwkSize, -443},
                 {kCwkSize + 5, -443},
                 {kCwkSize + 20, -420},
                 {kCwkSize + 32, -445},
                 {cipher.size() - 17, -445},
                 {cipher.size() - 1, -448}};
  for (const auto& [at, code] : changes) EXPECT_EQ(Decrypt(Flipped(cipher, at)).code, code) << at;

  // The head's CRC can be recomputed; its check block cannot.
  const Bytes wrong_key = WithCrc(Flipped(Slice(cipher, 0, kCwkSize), 45));
  EXPECT_EQ(Decrypt(Patched(cipher, 0, wrong_key)).code, -446);
  for (const char* index_length : {"ffffffff", "fffffffc", "ffffffa0"}) {
    EXPECT_EQ(Decrypt(Patched(cipher, 8, FromHex(index_length))).code, -449);
  }
  ExpectEveryCutRefused(cipher, [&](const Bytes& cut) { return Decrypt(cut).code; });
}

TEST_F(Ciphertext, ACentresStreamIsReadInOtherPiecesByTheDevice) {
  const Bytes plain = Pattern(100);
  for (uint8_t mode : {kModeCbc, kModeCounter}) {
    Bytes cipher(kCwkSize + 96 + 96), read(112);
    uint8_t* body = &cipher[kCwkSize + 32];
    key_material k;
    cip_hash_state hash;
    uint32_t size;
    ASSERT_EQ(CipProcV2_AKDC_ComInfoEnc_GenKeyHead(kSlot, kek_form_, 1, kKeyVersion, kIndex.data(), 12,
                                                   cipher.data(), &size, k.data_iv, k.data_key, k.mac_key),
              0);
    ASSERT_EQ(CipProcV2_AKDC_ComInfoEncStart(kSlot, mode, k.data_iv, &cipher[size], &size, &hash), 0);
    EXPECT_EQ(CipProcV2_AKDC_ComInfoEncMid(kSlot, mode, k.data_iv, &hash, k.data_key, plain.data(), 17, body),
              -449);
    ASSERT_EQ(CipProcV2_AKDC_ComInfoEncMid(kSlot, mode, k.data_iv, &hash, k.data_key, plain.data(), 16, body),
              0);
    ASSERT_EQ(
        CipProcV2_AKDC_ComInfoEncMid(kSlot, mode, k.data_iv, &hash, k.data_key, &plain[16], 80, body + 16),
        0);
    ASSERT_EQ(CipProcV2_AKDC_ComInfoEncEnd(kSlot, mode, k.data_iv, &hash, k.data_key, k.mac_key, &plain[96],
                                           4, body + 96, &size),
              0);
    EXPECT_EQ(Slice(cipher, 20, 4), Bytes(4));
    EXPECT_EQ(Ok(Decrypt(cipher)), plain);

    uint8_t found_mode;
    ASSERT_EQ(
        CipProcV2_ASDK_ComInfoDec_AnalysisKeyHead(&device_, kKeyModeProtected, protected_, cipher.data(),
                                                  cipher.size(), k.data_iv, k.data_key, k.mac_key, &size),
        0);
    ASSERT_EQ(CipProcV2_ASDK_ComInfoDecStart(&cipher[size], 32, k.data_iv, &hash, &found_mode), 0);
    ASSERT_EQ(CipProcV2_ASDK_ComInfoDecMid(found_mode, k.data_iv, &hash, k.data_key, body, 48, read.data()),
              0);
    ASSERT_EQ(
        CipProcV2_ASDK_ComInfoDecMid(found_mode, k.data_iv, &hash, k.data_key, body + 48, 64, &read[48]), 0);
    cip_hash_state same_hash = hash;
    EXPECT_EQ(CipProcV2_ASDK_ComInfoDecEnd_Custom(&same_hash, k.mac_key, body + 112, 48, Bytes(16, 17).data(),
                                                  &size),
              -419);
    ASSERT_EQ(CipProcV2_ASDK_ComInfoDecEnd_Custom(&hash, k.mac_key, body + 112, 48, &read[96], &size), 0);
    EXPECT_EQ(Slice(read, 0, 96 + size), plain);
  }
}

TEST_F(Ciphertext, TheCentreStreamsCounterModeAtByteOffsets) {
  const Bytes plain = Pattern(70), cipher = Encrypt(plain, kModeCounter);
  const uint8_t* body = &cipher[kCwkSize + 32];
  key_material k;
  cip_hash_state hash{};
  uint32_t size;
  uint8_t mode;
  ASSERT_EQ(CipProcV2_AKDC_ComInfoDec_AnalysisKeyHead(kSlot, kek_form_, cipher.data(), cipher.size(),
                                                      k.data_iv, k.data_key, k.mac_key, nullptr),
            0);
  Bytes piece(30), read(70);
  ASSERT_EQ(CipProcV2_AKDC_CTRDecWithOffsetMid(kSlot, k.data_iv, 21, nullptr, k.data_key, body + 21, 30,
                                               piece.data()),
            0);
  EXPECT_EQ(piece, Slice(plain, 21, 30));
  ASSERT_EQ(CipProcV2_AKDC_CTREncWithOffsetMid(kSlot, k.data_iv, 21, &hash, k.data_key, piece.data(), 30,
                                               piece.data()),
            0);
  EXPECT_EQ(piece, Slice(cipher, kCwkSize + 32 + 21, 30));

  EXPECT_EQ(CipProcV2_AKDC_ComInfoDecStart(kSlot, cipher.data(), 32, k.data_iv, &hash, &mode), -418);
  ASSERT_EQ(CipProcV2_AKDC_ComInfoDecStart(kSlot, &cipher[kCwkSize], 32, k.data_iv, &hash, &mode), 0);
  ASSERT_EQ(CipProcV2_AKDC_ComInfoDecMid(kSlot, mode, k.data_iv, &hash, k.data_key, body, 64, read.data()),
            0);
  ASSERT_EQ(CipProcV2_AKDC_ComInfoDecEnd(kSlot, mode, k.data_iv, &hash, k.data_key, k.mac_key, body + 64, 64,
                                         &read[64], &size),
            0);
  EXPECT_EQ(read, plain);
}

TEST_F(Ciphertext, OpenSslAloneReproducesVersionOne) {
  for (size_t size : {1, 15, 16, 100}) {
    const Bytes plain = Pattern(size);
    const Bytes from_centre = Ok(Written([&](uint8_t* out, uint32_t* length) {
      return CipProc_AKDC_ComInfoEnc(kSlot, plain.data(), size, kek_form_, 2, kKeyVersion, kIndex.data(),
                                     kIndex.size(), out, length);
    }));
    for (const Bytes& cipher : {Ok(EncryptV1(plain)), from_centre}) {
      const Bytes wk = Unwrap(cipher, kV1HeadSize, kV1HeadSize + 16);
      EXPECT_EQ(cipher, Join({{0, 0, 0, 32},
                              kIndex,
                              FromHex("1010020102"),
                              Bytes(11),
                              Slice(cipher, kV1HeadSize, 48),
                              OpenSslSm4("cbc", wk, Slice(cipher, kV1HeadSize + 32, 16), plain, {})}));
      EXPECT_EQ(Ok(DecryptV1(cipher)), plain);
      EXPECT_EQ(Ok(DecryptV1OnCentre(cipher)), plain);
    }
  }
}

TEST_F(Ciphertext, VersionOneStreamsOnTheCentre) {
  const Bytes plain = Pattern(37);
  Bytes cipher(kV1HeadSize + 48 + 48), read(37);
  uint8_t* data = &cipher[kV1HeadSize + 48];
  uint8_t chain[16], wk[16];
  uint32_t size;
  ASSERT_EQ(CipProc_AKDC_ComInfoEncStart(kSlot, kek_form_, 1, kKeyVersion, kIndex.data(), 12, cipher.data(),
                                         &size, chain, wk),
            0);
  ASSERT_EQ(CipProc_AKDC_ComInfoEncMid(kSlot, chain, wk, plain.data(), 32, data), 0);
  ASSERT_EQ(CipProc_AKDC_ComInfoEncEnd(kSlot, chain, wk, &plain[32], 5, data + 32, &size), 0);
  EXPECT_EQ(Ok(DecryptV1(cipher)), plain);

  EXPECT_EQ(CipProc_AKDC_ComInfoDecStart(kSlot, kek_form_, cipher.data(), kV1HeadSize + 47, chain, wk), 1);
  ASSERT_EQ(CipProc_AKDC_ComInfoDecStart(kSlot, kek_form_, cipher.data(), kV1HeadSize + 48, chain, wk), 0);
  ASSERT_EQ(CipProc_AKDC_ComInfoDecMid(kSlot, chain, wk, data, 32, read.data()), 0);
  ASSERT_EQ(CipProc_AKDC_ComInfoDecEnd(kSlot, chain, wk, data + 32, 16, &read[32], &size), 0);
  EXPECT_EQ(read, plain);
}

TEST_F(Ciphertext, VersionOneRefusesBadLengthsPaddingAndKeys) {
  EXPECT_EQ(EncryptV1({}).code, 1);
  const Bytes cipher = Ok(EncryptV1(Pattern(15)));
  // The last byte of the data IV flips the padding byte from 1 to 0.
  const Bytes unpadded = Flipped(cipher, kV1HeadSize + 47);
  EXPECT_EQ(DecryptV1(unpadded).code, 5);
  EXPECT_EQ(DecryptV1OnCentre(unpadded).code, 7);
  EXPECT_EQ(DecryptV1(Join({cipher, {0}})).code, 4);
  EXPECT_EQ(DecryptV1(Patched(cipher, 0, FromHex("ffffffd0"))).code, 102);
  ExpectEveryCutRefused(cipher, [&](const Bytes& cut) { return DecryptV1(cut).code; });
  device_.kpk[0] ^= 1;
  EXPECT_EQ(DecryptV1(cipher).code, 2);
  EXPECT_EQ(EncryptV1({1}).code, 3);
}

TEST_F(Ciphertext, FailuresAreLoggedWithoutKeysOrPlaintext) {
  static std::mutex mutex;
  static auto& lines = *new std::string;
  int error;
  lib_so_log_output_space_release();
  lib_so_log_output_level_set(4, &error);
  lib_so_log_output_regist(
      [](int, const char* text, int) {
        const std::lock_guard lock(mutex);
        lines += text;
      },
      &error);
  ASSERT_EQ(log_init(), 0);

  ASSERT_EQ(DecryptV1(Flipped(Ok(EncryptV1(Pattern(15))), kV1HeadSize + 47)).code, 5);
  const protected_key damaged{};
  Bytes opened(32);
  ASSERT_EQ(CipProc_ASDK_PreDecPK(&device_, &damaged, opened.data()), 2);
  EXPECT_EQ(opened, Bytes(32));
  EXPECT_TRUE(test_support::WaitUntil([] {
    const std::lock_guard lock(mutex);
    return lines ==
           "[KVR_CS] plain message check fail ! \r\n[KVR_CS] lenMsgCipher = 96 \r\n"
           "[KVR_CS] Verify fail! \r\n";
  }));
  lib_so_log_output_regist(nullptr, &error);
}

}  // namespace
