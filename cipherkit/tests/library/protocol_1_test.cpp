// The exported calls build only version-2 requests but take answers of both versions, for a request
// that waits when they echo what it named. So this test builds requests of version 1 itself, like those
// of the library, on the records of a library that is idle meanwhile.

#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/centre_flows.h"
#include "cipherkit/protocol/certificates.h"
#include "cipherkit/protocol/device_flows.h"
#include "device.h"
#include "keystore/device_records.h"

namespace library_test {
namespace {

/// What a routine that has to succeed writes to its buffer and length.
template <typename Routine>
Bytes Built(Routine routine) {
  Bytes message(2000);
  uint32_t size = 0;
  EXPECT_EQ(routine(message.data(), &size), 0);
  return Slice(message, 0, size);
}

/// A centre of version 1 in the test's own hands, and a device of the library that it answers.
class Protocol1 : public testing::Test {
 protected:
  Protocol1() {
    GenSKPK(gCASK, &gCAPK);
    CipProc_AKDC_InitRes(kSlot);
    CipProc_AKDC_ExternalKey(kSlot, centre_id, &centre_certs[0], &centre_certs[1], code_key);
    CipProc_AKDC_GenTK(kSlot, version, &tk, &tk_envelope);
    CipProc_AKDC_GenStoreKey(kSlot, 3, version, &ulpk);
    CipProc_AKDC_GenStoreKey(kSlot, 1, version, &session_key);
  }

  Bytes ActivationAnswer() {
    const Bytes asked = device.ActivationRequest().value();
    const Bytes caller_info = Slice(asked, 228, asked.size() - 296);
    const Bytes request = Built([&](uint8_t* out, uint32_t* size) {
      return CipProc_ASDK_ActReq(1, &asked[4], &asked[76], caller_info.data(), caller_info.size(), out, size,
                                 record);
    });
    return Built([&](uint8_t* out, uint32_t* size) {
      return CipProc_AKDC_ActProc(kSlot, request.data(), request.size(), device_id, centre_id, &tk_envelope,
                                  &tk, code_key, &centre_certs[0], &centre_certs[1], 1, out, size,
                                  &device_certs[0], &device_certs[1]);
    });
  }

  Bytes ChannelAnswer() {
    channel_version = Slice(device.ChannelRequest().value(), 28, 2);
    const Bytes request = Built([&](uint8_t* out, uint32_t* size) {
      return CipProc_ASDK_ConsultReq(record, channel_version.data(), out, size, &g_ConsultTemp);
    });
    return Built([&](uint8_t* out, uint32_t* size) {
      return CipProc_AKDC_ConsultProc(kSlot, request.data(), request.size(), &tk, &ulpk, 1, 1,
                                      &centre_certs[0], &centre_certs[1], out, size, ek, ak);
    });
  }

  /// The version-1 form of the library's request for the session's key.
  Bytes KeyRequest(const std::string& session) {
    const Bytes asked_key = device.SessionKeyRequest(session).value();
    const Bytes index = Slice(asked_key, 40, asked_key.size() - 56);
    return Built([&](uint8_t* out, uint32_t* size) {
      return CipProc_ASDK_KeyCallReq(record, &asked_key[32], 1, 1, Bytes(2).data(), index.data(),
                                     index.size(), channel_version.data(),
                                     &cipherkit::get_level_2_Addr()->EncAK_new, out, size);
    });
  }

  Bytes KeyAnswer(const Bytes& request, uint8_t status) {
    return Built([&](uint8_t* out, uint32_t* size) {
      return CipProc_AKDC_KeyCallProc(kSlot, request.data(), request.size(), ek, ak, &session_key, status,
                                      &tk, out, size);
    });
  }

  void Connect() {
    ASSERT_EQ(device.Receive(ActivationAnswer()).code, 0);
    ASSERT_EQ(device.Receive(ChannelAnswer()).code, 0);
  }

  static constexpr uint32_t kSlot = 1;
  keycentre::KeyCentre unused_centre;
  Device device{unused_centre, "1", Device::kThisProcess};
  device_record* const record = cipherkit::Device();
  const uint8_t centre_id[4] = {0, 0, 0, 5}, device_id[4] = {0, 0, 0, 6}, version[2] = {0, 7};
  cert_v1 centre_certs[2], device_certs[2];
  uint8_t code_key[16], ek[16], ak[16];
  centre_key_record tk, ulpk, session_key;
  ecc_cipher_record tk_envelope;
  Bytes channel_version;
};

TEST_F(Protocol1, AnswersActivateTheDeviceBringKeysAndDestroyIt) {
  ASSERT_EQ(device.State(), 1);
  const Bytes activation = ActivationAnswer();
  EXPECT_EQ(device.Receive(Flipped(activation, 100)).code, -553);
  EXPECT_EQ(device.Receive(activation).code, 0);

  const Bytes channel = ChannelAnswer();
  EXPECT_EQ(device.Receive(Flipped(channel, 100)).code, -554);
  EXPECT_EQ(device.Receive(channel).code, 0);
  EXPECT_EQ(device.LocalEncrypt(Pattern(5)).code, 0);

  Bytes request = KeyRequest("chat");
  EXPECT_EQ(device.Receive(Flipped(KeyAnswer(request, 1), 100)).code, -556);
  EXPECT_EQ(device.Receive(KeyAnswer(request, 1)).code, 0);
  EXPECT_EQ(Slice(device.TalkEncrypt("chat", Pattern(5)).value(), 5, 3), (Bytes{1, 0, 7}));
  EXPECT_EQ(device.Receive(KeyAnswer(request, 1)).code, -559);
  request = KeyRequest("chat");
  EXPECT_THAT(device.Receive(KeyAnswer(request, 3)).lengths, testing::ElementsAre(11, 40));
  EXPECT_EQ(device.State(), 4);
}

// Version 1 carries no TID, so the device keeps the one that the host asked with.
TEST_F(Protocol1, TheDeviceIsKnownByTheTidOfItsActivationRequest) {
  Connect();
  EXPECT_EQ(device.CheckIdentity(), 0);
  for (const char* other : {"0", "88"}) {
    EXPECT_EQ(device.Check(1, {device.uid, device.number, "info", other}), -511);
  }
  EXPECT_EQ(device.CheckIdentity(), 0);
  EXPECT_EQ(device.State(), 3);
}

TEST_F(Protocol1, AKeyAnswerHeldBackWithADestroyStatusIsStaleOnceAnotherKeyIsTaken) {
  Connect();
  const Bytes withheld = KeyAnswer(KeyRequest("chat"), 3);
  EXPECT_EQ(device.Receive(KeyAnswer(KeyRequest("other"), 1)).code, 0);
  EXPECT_EQ(device.Receive(withheld).code, -559);
  EXPECT_EQ(device.State(), 3);
  EXPECT_TRUE(device.Reports().empty());
  EXPECT_EQ(device.TalkEncrypt("other", Pattern(5)).code, 0);
}

}  // namespace
}  // namespace library_test
