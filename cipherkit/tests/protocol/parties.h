// A centre and its devices, driven through the exported routines of either protocol version.
#pragma once

#include <functional>

#include "../oracles/test_bytes.h"
#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/protocol/centre_flows.h"
#include "cipherkit/protocol/certificates.h"
#include "cipherkit/protocol/device_flows.h"
#include "cipherkit/protocol/key_heads.h"
#include "cipherkit/protocol/message.h"

namespace parties {

using namespace test_bytes;

constexpr uint32_t kSlot = 2;
// The IDs, versions and request number share no byte values, so a builder that swapped two of them
// would fail a byte comparison.
constexpr uint8_t kCentreId[4] = {0xC0, 0xC1, 0xC2, 0xC3};
constexpr uint8_t kTid[8] = {0, 0, 0, 0, 0, 0, 0x71, 0x1D};
constexpr uint8_t kKeyVersion[2] = {1, 2};
constexpr uint8_t kChannelVersion[2] = {3, 4};
constexpr uint8_t kRequestNumber[4] = {5, 6, 7, 8};
constexpr uint8_t kAvailable = 1;
// A big-endian length of 5, five bytes, then zeros up to a multiple of four: 4 + 5 + 3 = 12.
inline const Bytes kCallerInfo = FromHex("0000000568656c6c6f000000");
inline const Bytes kIndex = FromHex("000000056162636465000000");

struct Result {
  int code;
  Bytes bytes;
};

/// Runs a routine that writes a byte string, into a buffer that is not zero beforehand.
inline Result Written(const std::function<int(uint8_t*, uint32_t*)>& routine) {
  // The room exceeds 65539, the most that a message head can count. The routine is not told the
  // capacity, so it must stay below 70000 by itself, and out[size] below relies on that too.
  Bytes out(70000, 0xEE);
  uint32_t size = 0;
  const int code = routine(out.data(), &size);
  // Since size starts at 0, this catches a routine that sets the length before it finds a fault.
  // The check after it looks at a single byte, the first past the end.
  EXPECT_TRUE(code == 0 || size == 0) << "a failure gave a length";
  EXPECT_TRUE(code != 0 || out[size] == 0xEE) << "wrote past its length";
  return {code, Slice(out, 0, size)};
}

// The expectation is not fatal: after a failure the caller goes on with empty bytes, so tests
// assert the size before they slice at fixed offsets.
inline Bytes Ok(const Result& result) {
  EXPECT_EQ(result.code, 0);
  return result.bytes;
}

/// `bytes` with its last four replaced by the CRC of the others.
inline Bytes WithCrc(Bytes bytes) {
  // Needs at least four bytes, as size() - 4 would wrap below that. Callers append Bytes(4) as
  // room for the CRC.
  GenCRC(bytes.data(), bytes.size() - 4, &bytes[bytes.size() - 4]);
  return bytes;
}

/// Each cut is a buffer of its own, so that the address sanitizer sees a read past it.
inline void ExpectEveryCutRefused(const Bytes& message, const std::function<int(const Bytes&)>& read) {
  // Sizes run from 0 to one less than the whole, so the complete message is never tried. A failed
  // ASSERT leaves this helper but not the test that called it.
  for (size_t size = 0; size < message.size(); ++size) {
    ASSERT_NE(read(Slice(message, 0, size)), 0) << "cut to " << size;
  }
}

/// Puts length words that wrap 32-bit sums everywhere in the message.
inline void ExpectExtremeWordsRefused(const Bytes& message, const std::function<int(const Bytes&)>& read) {
  // For example, 0xfffffffc + 4 and 0xffffffd0 + 48 both come to 0 in 32 bits, which would slip
  // under a comparison with the real size.
  for (const char* word : {"ffffffff", "fffffffc", "ffffffd0", "10000000", "7fffffff"}) {
    for (size_t at = 0; at + 4 <= message.size(); at += 4) {
      const Bytes changed = Patched(message, at, FromHex(word));
      // Where the word was already there the message is still genuine, and accepting it would be
      // right.
      if (changed == message) continue;
      ASSERT_NE(read(changed), 0) << word << " at " << at;
    }
  }
}

template <typename Cert>
struct Certs {
  Cert encrypt, sign;
};

// The authority's keys and slot kSlot are process-wide, so two live centres would overwrite each
// other's state. One centre prepares the certificates of both versions; version only tells a
// Device which routines to call.
struct Centre {
  explicit Centre(int version = 2) : version(version) {
    // The codes are joined with | and not ||, so that all three calls run whatever the others
    // return. The slot has to be initialised before the calls below can use it.
    EXPECT_EQ(GenSKPK(gCASK, &gCAPK) | GenSKPK(gCASKV2, &gCAPKV2) | CipProc_AKDC_InitRes(kSlot), 0);
    EXPECT_EQ(CipProc_AKDC_ExternalKey(kSlot, kCentreId, &v1.encrypt, &v1.sign, code_key), 0);
    EXPECT_EQ(CipProcV2_AKDC_ExternalKey(kSlot, kCentreId, &v2.encrypt, &v2.sign, code_key, rmac_root), 0);
    ulpk = NewKey();
  }
  // This runs at the end of each test that owns a centre, so a handle left busy on any path,
  // refusals included, fails that test.
  ~Centre() { EXPECT_EQ(ImageOf(gInnerSpace[kSlot].handle_busy), Bytes(16)) << "a handle leaked"; }

  // Static, but it works on kSlot and therefore needs a Centre to have initialised the slot.
  static centre_key_record NewKey() {
    centre_key_record record;
    EXPECT_EQ(CipProc_AKDC_GenStoreKey(kSlot, 1, kKeyVersion, &record), 0);
    return record;
  }

  // Turns a key from the form in which the slot hands it out into clear bytes, so that tests can
  // compare it with the device's copy or give it to OpenSSL.
  static Bytes Reveal(const uint8_t* kek_form) {
    Bytes key(16);
    EXPECT_EQ(CipProcTest_GenKDCEncKey(kSlot, kek_form, key.data()), 0);
    return key;
  }

  int version;
  Certs<cert_v1> v1;
  Certs<cert_record> v2;
  uint8_t code_key[16], rmac_root[16];
  centre_key_record ulpk;
};

/// A device and what the centre keeps about it.
struct Device {
  // The number goes into the quvid, the ID and the user, so devices with different numbers differ
  // in all three. The download key is made here and reaches the device with its activation.
  Device(const Centre& centre, uint8_t number)
      : centre(centre),
        is_v2(centre.version == 2),
        quvid(Pattern(64, number)),
        id{0xD0, 0, 0, number},
        uid{0x80, 0, 0, 0, 0, 0, 0, number} {
    EXPECT_EQ(CipProc_AKDC_GenTK(kSlot, kKeyVersion, &tk, &tk_envelope), 0);
  }

  Result ActivationRequest(uint8_t mode = cipherkit::kNewKeys, const Bytes& info = kCallerInfo) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return is_v2
                 ? CipProcV2_ASDK_ActReq(mode, quvid.data(), kTid, uid, info.data(), info.size(), out, size,
                                         &record)
                 : CipProc_ASDK_ActReq(mode, quvid.data(), uid, info.data(), info.size(), out, size, &record);
    });
  }

  // Fills v1 or v2, whichever matches the version; the other pair stays zero. The version 2
  // routine also takes rmac_root, so the two calls cannot share one argument list.
  Result ActivationAnswer(const Bytes& request) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return is_v2
                 ? CipProcV2_AKDC_ActProc(kSlot, request.data(), request.size(), id, kCentreId, &tk_envelope,
                                          &tk, centre.code_key, centre.rmac_root, &centre.v2.encrypt,
                                          &centre.v2.sign, kAvailable, out, size, &v2.encrypt, &v2.sign)
                 : CipProc_AKDC_ActProc(kSlot, request.data(), request.size(), id, kCentreId, &tk_envelope,
                                        &tk, centre.code_key, &centre.v1.encrypt, &centre.v1.sign, kAvailable,
                                        out, size, &v1.encrypt, &v1.sign);
    });
  }

  int TakeActivation(const Bytes& answer) {
    // The record is compared on every refusal, so each test that feeds in a bad answer also checks
    // that nothing was half written.
    const Bytes before = ImageOf(record);
    const int code =
        (is_v2 ? CipProcV2_ASDK_ActAck : CipProc_ASDK_ActAck)(answer.data(), answer.size(), &record);
    EXPECT_TRUE(code == 0 || ImageOf(record) == before) << "a refused answer changed the record";
    return code;
  }

  // Overwrites scratch, which TakeChannel needs to match the answer, so only the answer to the
  // latest request can be taken.
  Bytes ChannelRequest() {
    return Ok(Written([&](uint8_t* out, uint32_t* size) {
      return (is_v2 ? CipProcV2_ASDK_ConsultReq : CipProc_ASDK_ConsultReq)(&record, kChannelVersion, out,
                                                                           size, &scratch);
    }));
  }

  // On success centre_ek and centre_ak belong to this answer; the device must take the same one,
  // or the two sides no longer share keys.
  Result ChannelAnswer(const Bytes& request, uint8_t check_certs = 1) {
    return Written([&](uint8_t* out, uint32_t* size) {
      return is_v2 ? CipProcV2_AKDC_ConsultProc(kSlot, request.data(), request.size(), &tk, &centre.ulpk,
                                                kAvailable, check_certs, &centre.v2.encrypt, &centre.v2.sign,
                                                out, size, centre_ek, centre_ak)
                   : CipProc_AKDC_ConsultProc(kSlot, request.data(), request.size(), &tk, &centre.ulpk,
                                              kAvailable, check_certs, &centre.v1.encrypt, &centre.v1.sign,
                                              out, size, centre_ek, centre_ak);
    });
  }

  int TakeChannel(const Bytes& answer) {
    return (is_v2 ? CipProcV2_ASDK_ConsultAck : CipProc_ASDK_ConsultAck)(&record, &scratch, answer.data(),
                                                                         answer.size(), &ek, &ak, &ulpk);
  }

  // Uses ak, so a channel must have been taken first.
  Result KeyRequest(const Bytes& index = kIndex) const {
    return Written([&](uint8_t* out, uint32_t* size) {
      return (is_v2 ? CipProcV2_ASDK_KeyCallReq : CipProc_ASDK_KeyCallReq)(
          &record, kRequestNumber, 2, cipherkit::kNamedVersion, kKeyVersion, index.data(), index.size(),
          kChannelVersion, &ak, out, size);
    });
  }

  Result KeyAnswer(const Bytes& request, const centre_key_record& key) const {
    return Written([&](uint8_t* out, uint32_t* size) {
      return (is_v2 ? CipProcV2_AKDC_KeyCallProc : CipProc_AKDC_KeyCallProc)(
          kSlot, request.data(), request.size(), centre_ek, centre_ak, &key, kAvailable, &tk, out, size);
    });
  }

  int TakeKey(const Bytes& answer) {
    return (is_v2 ? CipProcV2_ASDK_KeyCallAck : CipProc_ASDK_KeyCallAck)(&record, answer.data(),
                                                                         answer.size(), &ek, &ak, &fetched);
  }

  void Activate() { EXPECT_EQ(TakeActivation(Ok(ActivationAnswer(Ok(ActivationRequest())))), 0); }

  void Connect() {
    Activate();
    EXPECT_EQ(TakeChannel(Ok(ChannelAnswer(ChannelRequest()))), 0);
  }

  Bytes Reveal(const protected_key& key) const {
    // A protected key opens to 32 bytes, of which the first 16 are the key itself.
    Bytes clear(32);
    EXPECT_EQ(CipProcV2_ASDK_PreDecPK(&record, &key, clear.data()), 0);
    return Slice(clear, 0, 16);
  }

  // Held by reference, so the centre must outlive the device.
  const Centre& centre;
  const bool is_v2;
  Bytes quvid;
  uint8_t id[4], uid[8];
  device_record record{};
  consult_scratch scratch{};
  protected_key ek{}, ak{}, ulpk{}, fetched{};

  centre_key_record tk;
  ecc_cipher_record tk_envelope;
  Certs<cert_v1> v1{};
  Certs<cert_record> v2{};
  uint8_t centre_ek[16] = {}, centre_ak[16] = {};
};

}  // namespace parties
