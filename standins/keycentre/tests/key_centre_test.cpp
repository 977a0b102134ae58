#include "keycentre/key_centre.h"

#include <gtest/gtest.h>

#include "cipherkit/protocol/device_flows.h"
#include "cipherkit/protocol/key_heads.h"

namespace {

using keycentre::Bytes;
using keycentre::KeyCentre;

constexpr uint8_t kChannelVersion[2] = {0, 1};
constexpr uint8_t kIndex[8] = {0, 0, 0, 4, 'c', 'h', 'a', 't'};

/// The library's device side without its threads and storage.
class Device {
 public:
  Device(KeyCentre& centre, uint8_t number, uint8_t user)
      : centre_(centre), quvid_{number}, uid_{0, 0, 0, 0, 0, 0, 0, user} {
    EXPECT_EQ(Activate(cipherkit::kNewKeys), 0);
    consult_scratch scratch;
    CipProcV2_ASDK_ConsultReq(&record, kChannelVersion, buffer_, &size_, &scratch);
    const Bytes answer = centre_.Answer(Request()).message;
    EXPECT_EQ(CipProcV2_ASDK_ConsultAck(&record, &scratch, answer.data(), answer.size(), &ek_, &ak_, &ulpk),
              0);
  }

  int Activate(uint8_t mode) {
    const uint8_t tid[8] = {}, no_info[4] = {};
    CipProcV2_ASDK_ActReq(mode, quvid_, tid, uid_, no_info, sizeof no_info, buffer_, &size_, &record);
    const auto [code, answer] = centre_.Answer(Request());
    return code != 0 ? code : CipProcV2_ASDK_ActAck(answer.data(), answer.size(), &record);
  }

  Bytes KeyRequest(uint8_t version = 0) {
    const uint8_t wanted[2] = {0, version};
    CipProcV2_ASDK_KeyCallReq(&record, nullptr, cipherkit::kKeyKindSession, version ? 2 : 1, wanted, kIndex,
                              sizeof kIndex, kChannelVersion, &ak_, buffer_, &size_);
    return Request();
  }

  Bytes FetchKey(uint8_t version = 0) {
    const Bytes answer = centre_.Answer(KeyRequest(version)).message;
    protected_key key{};
    EXPECT_EQ(CipProcV2_ASDK_KeyCallAck(&record, answer.data(), answer.size(), &ek_, &ak_, &key), 0);
    return Clear(key);
  }

  Bytes DestroyReport() {
    CipProcV2_ASDK_Get_Destroy_Report(&record, 2, buffer_, &size_);
    return Request();
  }

  Bytes Clear(const protected_key& key) const {
    Bytes clear(32);
    EXPECT_EQ(CipProcV2_ASDK_PreDecPK(&record, &key, clear.data()), 0);
    return clear;
  }

  device_record record{};
  protected_key ulpk{};

 private:
  Bytes Request() const { return {buffer_, buffer_ + size_}; }

  KeyCentre& centre_;
  uint8_t quvid_[64], uid_[8];
  protected_key ek_{}, ak_{};
  uint8_t buffer_[1024];
  uint32_t size_ = 0;
};

TEST(KeyCentre, DevicesShareASessionKeyAndOldVersionsStayAvailable) {
  KeyCentre centre;
  Device a(centre, 1, 1), b(centre, 2, 2);
  const Bytes first = a.FetchKey();
  EXPECT_EQ(b.FetchKey(), first);
  EXPECT_EQ(centre.Answer(b.KeyRequest(2)).code, -561);
  EXPECT_EQ(centre.RaiseKeyVersion(), 2);
  EXPECT_NE(b.FetchKey(), first);
  EXPECT_EQ(b.FetchKey(1), first);
}

TEST(KeyCentre, AUserGetsTheSameLocalKeyOnEveryDevice) {
  KeyCentre centre;
  const Device first(centre, 1, 7), second(centre, 2, 7), other_user(centre, 3, 8);
  EXPECT_EQ(first.Clear(first.ulpk), second.Clear(second.ulpk));
  EXPECT_NE(first.Clear(first.ulpk), other_user.Clear(other_user.ulpk));
}

TEST(KeyCentre, RenewsOnlyForTheKeysItCertified) {
  KeyCentre centre;
  Device honest(centre, 1, 1), impostor(centre, 2, 2);
  EXPECT_EQ(honest.Activate(cipherkit::kRenewal), 0);
  const device_record own_keys = honest.record;
  honest.record = impostor.record;
  std::copy_n(own_keys.device_id, 4, honest.record.device_id);
  EXPECT_EQ(honest.Activate(cipherkit::kRenewal), -443);
}

TEST(KeyCentre, DestroysOneDeviceAndChecksItsReport) {
  KeyCentre centre;
  Device a(centre, 1, 1), b(centre, 2, 2);
  EXPECT_FALSE(centre.DestroyCommand(3));
  const Bytes command = centre.DestroyCommand(1).value();
  EXPECT_EQ(CipProcV2_ASDK_Destroy_cmd_Verify(&a.record, command.data(), command.size()), 0);
  EXPECT_EQ(CipProcV2_ASDK_Destroy_cmd_Verify(&b.record, command.data(), command.size()), -398);
  EXPECT_EQ(centre.Answer(a.DestroyReport()).code, 0);
  EXPECT_EQ(centre.Answer(a.KeyRequest()).code, -512);
  b.record.report_code[0] ^= 1;
  EXPECT_EQ(centre.Answer(b.DestroyReport()).code, -397);
}

TEST(KeyCentre, RefusesACutRequestUnderEveryType) {
  KeyCentre centre;
  const Bytes request = Device(centre, 1, 1).KeyRequest();
  for (uint8_t type : {0x11, 0x21, 0x31, 0x42, 0x51, 0x53, 0x55, 0x61, 0x77}) {
    for (size_t size = 0; size < request.size(); ++size) {
      Bytes cut(request.begin(), request.begin() + size);
      if (size > 1) cut[1] = type;
      const auto [code, answer] = centre.Answer(cut);
      EXPECT_LT(code, 0) << int{type} << " " << size;
      EXPECT_TRUE(answer.empty());
    }
  }
}

}  // namespace
