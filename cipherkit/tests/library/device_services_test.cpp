/*
 * Calls the library's hash, signature, certificate, MAC and activation routines through two
 * devices, alice and bob, and compares result codes and bytes. What alice signs or authenticates
 * is also given to bob, which shows that a signature verifies on another device while a MAC does
 * not. Signing answers -561 until alice has connected, whereas hashing works before activation.
 */
#include "device.h"

namespace library_test {
namespace {

using DeviceServices = TwoDevices;

TEST_F(DeviceServices, HashesBeforeActivation) {
  const auto hash = [&](int size) { return alice.Call("lib_so_cal_hash", {plain, size, Arg('b', "20")}); };
  // A size below 32 gives a prefix of the SM3 digest, here its first 20 bytes; 33 is one byte more
  // than the digest has.
  EXPECT_EQ(hash(20).value(), Slice(OpenSslSm3(plain), 0, 20));
  EXPECT_EQ(hash(33).code, -522);
  EXPECT_EQ(hash(0).code, -540);
  EXPECT_EQ(hash(-1).code, -540);
}

TEST_F(DeviceServices, CertificatesGiveTheKeysThatVerifySignatures) {
  EXPECT_EQ(alice.Call("lib_so_cal_sign", {plain, Out(64)}).code, -561);
  const auto key_of = [&](const Bytes& cert) {
    return alice.Call("lib_so_get_PK_From_cert", {cert, Out(64)});
  };
  const Bytes device_cert = Slice(alice.Connect().StoredRecord("secure/KVR_key_info"), 372, 152);
  const Bytes key = key_of(device_cert).value();
  const Bytes signature = alice.Call("lib_so_cal_sign", {plain, Out(64)}).value();
  EXPECT_EQ(bob.Call("lib_so_verify_sign", {plain, signature, key}).code, 0);
  EXPECT_EQ(bob.Call("lib_so_verify_sign", {Flipped(plain, 0), signature, key}).code, -542);

  const Bytes centre_cert = alice.Certificate(3).value();
  EXPECT_EQ(key_of(centre_cert).value(), Slice(centre_cert, 20, 64));
  // Byte 30 lies within the key at bytes 20 to 83, so the certificate still parses but fails its
  // check; a changed byte 0 is refused earlier, with another code.
  EXPECT_EQ(key_of(Flipped(centre_cert, 30)).code, -447);
  EXPECT_EQ(key_of(Patched(centre_cert, 0, {0x31})).code, -544);
  EXPECT_EQ(key_of(plain).code, -544);
  EXPECT_EQ(alice.Certificate(1).code, -561);
  EXPECT_EQ(alice.Certificate(4).code, -521);

  bob.Connect().FetchCertificates();
  const Bytes user_cert = bob.Certificate(2).value();
  EXPECT_EQ(key_of(user_cert).value(), Slice(user_cert, 32, 64));
  EXPECT_EQ(alice.Call("lib_so_verify_cert", {user_cert, Bytes()}).code, 0);
  EXPECT_EQ(alice.Call("lib_so_verify_cert", {Flipped(user_cert, 19), Bytes()}).code, -447);
}

TEST_F(DeviceServices, AMacBindsDataToItsDevice) {
  alice.Activate();
  bob.Activate();
  const Bytes data = Pattern(200);
  const auto generate = [&](int total, int current, const Bytes& piece) {
    return alice.Call("lib_so_generate_mac_for_sensitive_data", {1, total, current, piece, Out(60)});
  };
  const auto verify = [](Device& device, const Bytes& piece, const Bytes& mac, int total = 1) {
    return device.Call("lib_so_verify_mac_of_sensitive_data", {1, total, 1, piece, mac}).code;
  };
  const Bytes mac = generate(1, 1, data).value();
  generate(3, 1, Slice(data, 0, 64)).value();
  generate(3, 2, Slice(data, 64, 64)).value();
  EXPECT_EQ(generate(3, 3, From(data, 128)).value(), mac);
  generate(3, 1, Slice(data, 0, 64)).value();
  // A middle piece that is refused also ends the sequence: step 3 then finds no open segment 1 and
  // gets -581.
  EXPECT_EQ(generate(3, 2, plain).code, -540);
  EXPECT_EQ(generate(3, 3, plain).code, -581);

  EXPECT_EQ(verify(alice, data, mac), 0);
  // The data and the MAC are intact here; only the device differs.
  EXPECT_EQ(verify(bob, data, mac), -443);
  EXPECT_EQ(verify(alice, plain, mac), -443);
  EXPECT_EQ(verify(alice, data, Flipped(mac, 59)), -448);
  EXPECT_EQ(verify(alice, data, FromText("MA")), -543);
  EXPECT_EQ(verify(alice, data, FromText("E2S")), -449);
  EXPECT_EQ(verify(alice, Pattern(64), mac, 0), -521);
}

TEST_F(DeviceServices, UserIdsAreDecimalNumbersOf64Bits) {
  // The limits are 20 digits and 2^64 - 1. The first number is 2^64 itself, the second has 21
  // digits although its value is 0, and a leading zero is accepted within 20 digits.
  for (const auto& [uid, code] : {std::pair("18446744073709551616", -532),
                                  {"000000000000000000000", -531},
                                  {"12a", -530},
                                  {"09999999999999999999", 0},
                                  {"18446744073709551615", 0}}) {
    alice.uid = uid;
    const Reply request = alice.ActivationRequest();
    EXPECT_EQ(request.code, code) << uid;
    if (code != 0) continue;
    EXPECT_EQ(Slice(request.value(), 76, 8), BigEndian(std::stoull(uid), 8));
  }
}

}  // namespace
}  // namespace library_test
