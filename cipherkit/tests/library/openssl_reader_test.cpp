// Device and centre share their code, so a shared mistake would cancel out. Here the openssl
// command and zlib alone read what a device wrote, and write what it has to read.

#include "../oracles/openssl_sm2.h"
#include "base/strings.h"
#include "device.h"

namespace library_test {
namespace {

// MACs and the emergency key are computed from a zero IV; the other encryptions carry an IV of
// their own in the data.
const Bytes kZeroIv(16);

Bytes Cbc(const Bytes& key, const Bytes& iv, const Bytes& block) { return OpenSslSm4("cbc", key, iv, block); }
// Wrapped keys fill whole blocks. Without -nopad, openssl would take their last bytes for padding
// and cut them or fail.
Bytes UnCbc(const Bytes& key, const Bytes& iv, const Bytes& block) {
  return OpenSslSm4("cbc", key, iv, block, {"-d", "-nopad"});
}
// Rounds the size up and fills with zeros: 9 bytes with a multiple of 4 give (9 + 3) / 4 * 4 = 12.
Bytes PaddedTo(size_t multiple, Bytes bytes) {
  bytes.resize((bytes.size() + multiple - 1) / multiple * multiple);
  return bytes;
}
// The length word holds the size before padding, so "chat!" becomes 00000005, its five bytes and
// three zeros, 12 bytes in all.
Bytes Index(const Bytes& name) { return PaddedTo(4, Join({BigEndian(name.size(), 4), name})); }
// Both lengths come before both texts. A tenant of 8 bytes and the tag "org" give 2 + 2 + 8 + 3 =
// 15 bytes, which Index makes into 20.
Bytes OrgIndex(const Bytes& tenant, const std::string& tag) {
  return Index(Join({BigEndian(tenant.size(), 2), BigEndian(tag.size(), 2), tenant, FromText(tag)}));
}
// The MAC is the last block of the digest's CBC encryption, so 32 bytes of digest and 16 of MAC
// make the 48 bytes at the end of the data.
Bytes DigestAndMac(const Bytes& mac_key, const Bytes& body) {
  const Bytes digest = OpenSslSm3(body);
  return Join({digest, Tail(Cbc(mac_key, kZeroIv, digest), 16)});
}

// What a key head yields once it is opened; head_size is where the data head starts.
struct DataKeys {
  Bytes data_key, mac_key, data_iv;
  size_t head_size;
};

DataKeys OpenHead(const Bytes& key, const Bytes& index, const Bytes& cipher) {
  const size_t n = index.size();
  // The index length shifts every later field. With 20 bytes the wrapping IV is at 32, the two
  // wrapped keys at 48 and 64, the check block at 80 and the data IV at 96, and the head is
  // rounded up to 128.
  const Bytes head = Slice(cipher, 0, (96 + n + 15) / 16 * 16);
  EXPECT_EQ(head, Resealed(head));
  EXPECT_EQ(Slice(head, 0, 5), (Bytes{'P', 'K', 0, 2, 1}));
  EXPECT_EQ(Slice(head, 8, n), index);
  const Bytes wrap_iv = Slice(head, 12 + n, 16);
  const DataKeys keys = {UnCbc(key, wrap_iv, Slice(head, 28 + n, 16)),
                         UnCbc(key, wrap_iv, Slice(head, 44 + n, 16)), Slice(head, 76 + n, 16), head.size()};
  // This block is encrypted under the data key itself, so its checksum holds only if the key was
  // unwrapped correctly.
  const Bytes check = UnCbc(keys.data_key, keys.data_iv, Slice(head, 60 + n, 16));
  EXPECT_EQ(check, Resealed(check));
  return keys;
}

// The data IV is repeated here and must match the one in the key head. The head has 6 + 10 + 16 =
// 32 bytes; mode 1 is CBC and mode 2 counter mode.
Bytes DataHead(uint8_t mode, const DataKeys& keys) {
  return Join({{'C', 'I', 'P', 2, mode, 1}, Bytes(10), keys.data_iv});
}

Bytes Open(const Bytes& key, const Bytes& index, const Bytes& cipher) {
  const DataKeys keys = OpenHead(key, index, cipher);
  EXPECT_EQ(Slice(cipher, keys.head_size, 32), DataHead(1, keys));
  // The 80 bytes that are not body are the 32 of the data head and the 48 of digest and MAC. Both
  // cover the encrypted body, so they are checked before it is decrypted.
  const Bytes body = Slice(cipher, keys.head_size + 32, cipher.size() - keys.head_size - 80);
  EXPECT_EQ(Tail(cipher, 48), DigestAndMac(keys.mac_key, body));
  return OpenSslSm4("cbc", keys.data_key, keys.data_iv, body, {"-d"});
}

Bytes WriteFormat1(const Bytes& key, const Bytes& index, uint8_t kind, const Bytes& plain) {
  Bytes head = PaddedTo(16, Join({Bytes(4), index, {16, 16, kind, 0, 1}}));
  // The length word counts the padding too, so it is filled in after padding: 4 + 12 + 5 = 21
  // bytes become 32.
  head = Patched(head, 0, BigEndian(head.size(), 4));
  const Bytes wrap_iv = Pattern(16, 2), working_key = Pattern(16, 3), iv = Pattern(16, 4);
  // Unlike the newer format this one ends with the encrypted data, without digest or MAC. The
  // empty option list leaves openssl's padding on.
  return Join(
      {head, wrap_iv, Cbc(key, wrap_iv, working_key), iv, OpenSslSm4("cbc", working_key, iv, plain, {})});
}

class OpenSslReader : public TwoDevices {
 protected:
  OpenSslReader() {
    alice.Connect().FetchSessionKey("chat!");
    alice.FetchOrgKey("org");
  }

  Bytes DeviceField(size_t at, size_t size) {
    return Slice(alice.StoredRecord("secure/KVR_key_info"), at, size);
  }

  /// The first key in the file of that type and index.
  Bytes StoredKey(const std::string& type, const Bytes& index) {
    // The file is found by its name alone: the type digit, then the index, length word included,
    // in upper-case hexadecimal.
    const Bytes record = alice.StoredRecord("files/" + type + base::ToUpperASCII(ToHex(index)));
    EXPECT_EQ(record, Resealed(record));
    // The key that protects stored keys is itself in the device record, at offset 88. Decrypted,
    // the 32 bytes are the key, its 4-byte checksum and 12 zeros.
    const Bytes opened = OpenSslSm4("ecb", DeviceField(88, 16), {}, Slice(record, 4, 32), {"-d", "-nopad"});
    EXPECT_EQ(opened, Join({WithCrc(Slice(opened, 0, 16)), Bytes(12)}));
    return Slice(opened, 0, 16);
  }

  const Bytes chat = Index(FromText("chat!"));
  // Tenant 77 and user 1001 as 8-byte numbers; with the length word the index has 20 bytes, which
  // makes the key head 128 bytes long.
  const Bytes user = Index(Join({BigEndian(77, 8), BigEndian(1001, 8)}));
  const Bytes org = OrgIndex(BigEndian(77, 8), "org");
};

TEST_F(OpenSslReader, OpensEveryKindOfDataFromTheStoredRecords) {
  EXPECT_EQ(Open(StoredKey("0", chat), chat, alice.TalkEncrypt("chat!", plain).value()), plain);
  EXPECT_EQ(Open(StoredKey("1", user), user, alice.LocalEncrypt(plain).value()), plain);
  EXPECT_EQ(Open(StoredKey("2", org), org, alice.OrgEncrypt("org", plain).value()), plain);

  // No key was fetched for "new", so the device derives one by encrypting the zero-padded name
  // under a key from its own record.
  const Bytes emergency_key = Cbc(DeviceField(104, 16), kZeroIv, PaddedTo(16, FromText("new")));
  EXPECT_EQ(Open(emergency_key, Index(FromText("new")), alice.TalkEncrypt("new", plain).value()), plain);

  const Bytes acl = alice.CreateAcl({});
  alice.FetchApplicationKey(acl);
  const Bytes head = alice.MakeHead(1, acl).value();
  // The library returns the head and the data separately here; joined, they have the same layout
  // as the other kinds. Bytes 24 to 43 of the ACL serve as the index.
  EXPECT_EQ(Open(centre.RevealApplicationKey(acl).value(), Slice(acl, 24, 20),
                 Join({head, alice.AppEncrypt(head, plain).value()})),
            plain);
}

TEST_F(OpenSslReader, WritesCounterModeThatTheLibraryReads) {
  const Bytes sample = alice.LocalEncrypt(plain).value();
  const DataKeys keys = OpenHead(StoredKey("1", user), user, sample);
  // The counter block is the data IV with its last four bytes set to zero. Padding is added by
  // hand, twelve bytes of value 12, because openssl adds none in counter mode.
  const Bytes body =
      OpenSslSm4("ctr", keys.data_key, Patched(keys.data_iv, 12, Bytes(4)), Join({plain, Bytes(12, 12)}));
  const Bytes cipher =
      Join({Slice(sample, 0, 128), DataHead(2, keys), body, DigestAndMac(keys.mac_key, body)});
  EXPECT_EQ(alice.LocalDecrypt(cipher).value(), plain);
  // The cut at 240 lies 80 bytes, or five blocks, into the body, so the second part has to
  // continue the counter where the first stopped.
  const Bytes first = alice.LocalDecrypt(Slice(cipher, 0, 240), {1, 2, 1}).value();
  EXPECT_EQ(Join({first, alice.LocalDecrypt(From(cipher, 240), {1, 2, 2}).value()}), plain);
}

TEST_F(OpenSslReader, WritesFormat1ThatTheLibraryReads) {
  EXPECT_EQ(alice.TalkDecrypt(WriteFormat1(StoredKey("0", chat), chat, 1, plain)).value(), plain);

  const Bytes org_key = StoredKey("2", org);
  // In this format the tenant is in the index as the text "0077", not as an 8-byte number.
  const Bytes old_org = WriteFormat1(org_key, OrgIndex(FromText("0077"), "org"), 2, plain);
  EXPECT_EQ(alice.OrgDecrypt(old_org).value(), plain);
  // After two length words and the tenant's length, bytes 10 and 11 hold the tag's length. 0xFFFF
  // makes it run past the index, which must be refused.
  EXPECT_EQ(alice.OrgDecrypt(Patched(old_org, 10, {0xFF, 0xFF})).code, -576);

  const Bytes ulpk = StoredKey("1", user);
  const Bytes local = WriteFormat1(ulpk, Index(BigEndian(1001, 8)), 3, plain);
  EXPECT_EQ(alice.LocalDecrypt(local).value(), plain);
  // The key would fit, so -585 comes from comparing the user in the index with the user of the
  // device.
  EXPECT_EQ(alice.LocalDecrypt(WriteFormat1(ulpk, Index(BigEndian(1002, 8)), 3, plain)).code, -585);
  EXPECT_EQ(alice.LocalDecrypt(WriteFormat1(ulpk, Index({}), 3, plain)).code, -585);

  const auto end_stream_after = [&](const Bytes& start) {
    alice.Call("lib_so_local_data_stream_sync_decrypt", {1, 1, 0, start, Out(start.size())}).value();
    return alice.Call("lib_so_local_data_stream_sync_decrypt", {1, 3, 1, Bytes(), Out(1)});
  };
  // All the data was already given out, padding included. The closing call therefore returns -12:
  // the receiver has to drop the last 12 bytes. With the last block missing there is no valid
  // padding, hence -572.
  EXPECT_EQ(end_stream_after(local).lengths[0], -12);
  EXPECT_EQ(end_stream_after(Slice(local, 0, local.size() - 16)).code, -572);
}

TEST_F(OpenSslReader, ConfirmsTheSignaturesOfDeviceAndUser) {
  OpenSslSm2 sm2;
  const Bytes request = alice.ActivationRequest().value();
  ASSERT_EQ(request.size(), 308u);
  const Bytes device_key = Slice(request, 164, 64);
  // The request holds the public key it is signed with, at 164. The signature covers the first 240
  // bytes, and the signer's identity is four zero bytes.
  sm2.ExpectValid(device_key, Slice(request, 0, 240), Tail(request, 64), Bytes(4));
  sm2.ExpectValid(device_key, OpenSslSm3(plain), alice.Call("lib_so_cal_sign", {plain, Out(64)}).value());

  alice.Connect().FetchCertificates();
  const Bytes app_sign = alice.AppSign(plain).value();
  EXPECT_EQ(app_sign, Resealed(app_sign));
  EXPECT_EQ(Slice(app_sign, 0, 8), Join({BigEndian(316, 4), BigEndian(124, 4)}));
  const Bytes record = Slice(app_sign, 8 + 316, 124);
  EXPECT_EQ(Slice(record, 24, 32), OpenSslSm3(plain));
  // The signature covers the record up to and including the digest, and is checked with the key
  // inside the certificate. The signer's identity is the 16 bytes of tenant and user, without the
  // length word.
  sm2.ExpectValid(Slice(app_sign, 8 + 32, 64), Slice(record, 0, 56), Tail(record, 64), From(user, 4));
}

}  // namespace
}  // namespace library_test
