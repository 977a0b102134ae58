/*
 * Damages genuine ciphertexts, heads, ACLs and signatures and lets the device read them. The
 * genuine ones are made once per process, each paired with the calls that read it, and an input
 * picks one pair. An undamaged one must be readable, and where a MAC guards the result, whatever
 * is accepted must give the original plain text.
 */
#include "forgery.h"

namespace library_test {
namespace {

const Bytes kPlain = Pattern(100);

struct Reader {
  Bytes genuine;
  std::function<Reply(const Bytes&)> read;
  /// Whether a MAC guards the result.
  bool authentic = false;
};

std::vector<Reader> Readers(Device& device) {
  device.FetchSessionKey("chat");
  device.FetchOrgKey("org");
  device.FetchCertificates();
  const Bytes acl = device.CreateAcl({1002});
  device.FetchApplicationKey(acl);
  const Bytes head = device.MakeHead(1, acl).value();
  const Bytes cipher = device.AppEncrypt(head, kPlain).value();

  const auto talk = [&](const Bytes& bytes) { return device.TalkDecrypt(bytes); };
  const auto first_segment = [&](const Bytes& bytes) {
    return device.Call("lib_so_talk_data_segment_decrypt", {1, 2, 1, Bytes(), bytes, Out(bytes.size())});
  };
  // The first three replies are dropped: those calls only have to survive the bytes. The last one
  // decides, and it fits exchanged heads too, since an exchange keeps the data keys.
  const auto as_head = [&device, acl, cipher](const Bytes& bytes) {
    device.Call("lib_so_third_cipher_head_check", {bytes, kWord});
    device.Call("lib_so_third_app_cipher_head_and_related_info_match_check", {bytes, acl});
    device.ExchangeHead(bytes, 3);
    return device.AppDecrypt(bytes, cipher);
  };
  // A success here yields a new head, not plain text, so this reader cannot be marked authentic.
  const auto as_acl = [&](const Bytes& bytes) {
    device.ApplyKeyRequest(bytes);
    device.UpdateAclRequest(bytes, {});
    return device.MakeHead(1, bytes);
  };
  const auto as_signature = [&](const Bytes& bytes) {
    device.Call("lib_so_third_app_convert_application_sign", {bytes, Out(452)});
    return device.AppVerify(kPlain, bytes);
  };

  std::vector<Reader> readers = {
      {device.TalkEncrypt("chat", kPlain).value(), talk},
      {device.TalkEncrypt("chat", kPlain).value(), first_segment},
      {device.OrgEncrypt("org", kPlain).value(),
       [&](const Bytes& bytes) { return device.OrgDecrypt(bytes); }},
      {device.LocalEncrypt(kPlain).value(), [&](const Bytes& bytes) { return device.LocalDecrypt(bytes); }},
      {cipher, [&device, head](const Bytes& bytes) { return device.AppDecrypt(head, bytes); }, true},
      {head, as_head, true},
      {device.ExchangeHead(head, 2, device.Certificate(1).value()).value(), as_head, true},
      {device.ExchangeHead(head, 3).value(), as_head, true},
      {device.ExchangeHead(head, 5, FromText("app")).value(), as_head, true},
      {acl, as_acl},
      {device.AppSign(kPlain).value(), as_signature},
  };
  // This has to come after the entries above and before the two below, so that the list holds talk
  // ciphertexts made before and after the selection. It stays in force while all of them are read.
  device.Call("lib_so_encrypt_protocal_version_sellect", {1}).value();
  readers.push_back({device.TalkEncrypt("chat", kPlain).value(), talk});
  readers.push_back({device.TalkEncrypt("chat", kPlain).value(), first_segment});
  return readers;
}

}  // namespace
}  // namespace library_test

void test_support::Fuzz(const std::string& input) {
  using namespace library_test;
  static const std::vector<Reader> readers = Readers(ConnectedDevice());

  const Forgery forgery(input);
  const Reader& reader = readers[forgery.Kind(readers.size())];
  const Bytes forged = forgery.Of(reader.genuine, Resealed);
  const Reply reply = reader.read(forged);
  // Damage can leave the bytes as they were: an empty input picks the first reader and changes
  // nothing, so its read must succeed.
  Require(reply.code == 0 || forged != reader.genuine, "what is genuine can be read");
  // The order of the tests matters: value() is reached only for an accepted reply of an authentic
  // reader.
  Require(reply.code != 0 || !reader.authentic || reply.value() == kPlain,
          "no forgery changes the plain text");
}
