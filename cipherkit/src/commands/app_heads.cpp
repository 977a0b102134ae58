#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/result_codes.h"
#include "commands/acl_checks.h"
#include "commands/app_head_opening.h"
#include "commands/certificates.h"
#include "commands/handlers.h"
#include "commands/wrapping_keys.h"
#include "keystore/key_chains.h"
#include "log/log.h"

namespace cipherkit {

/// The keys that a new head is to wrap. An exchange carries the old head's check block over.
struct NewHead {
  const key_material* material;
  const uint8_t* check_block;
  Bytes info;
  Output output;

  bool is_exchange() const { return check_block != nullptr; }
};

namespace {

enum HeadType : uint32_t { kAclHead = 1, kEnvelopeHead, kLocalHead, kGroupHead, kEmergencyHead };

int WrapSymmetric(const WrappingKey& key, const NewHead& head) {
  constexpr uint8_t kNoSequence[4] = {};
  return LogFailure(head.is_exchange() ? "ASDKGenCWK" : "CipProcV2_ASDK_ComInfoEnc_GenKeyHead",
                    ASDKGenCWK(Device(), key.hk_mode, key.key.bytes, key.kind, key.version, key.index.data(),
                               Bytes(key.index).size, kNoSequence, head.material, head.check_block,
                               head.output.data, head.output.length));
}

int WrapForAcl(const NewHead& head) {
  Bytes index;
  if (const int code = FindOwnAclKeyIndex(head.info, &index, head.is_exchange() ? "new " : "")) {
    return code;
  }
  const single_key_record* record = FindApplicationKey(index);
  if (!record) {
    if (head.is_exchange()) LogError("can not find the new HK. \r\n");
    return kErrKeyNotFound;
  }
  WrappingKey key;
  Append(key.index, index);
  if (const int code = UseStoredKey(record->enc_key, kKeyKindApplication, &key)) return code;
  return WrapSymmetric(key, head);
}

int WrapForUser(const NewHead& head) {
  uint8_t cert_type = 0;
  if (const int code = VerifyUserCert(head.info, &cert_type)) return code;
  if (cert_type != kCertUserEncrypt) {
    LogError("Cert type Error ! Input cert is not encrypt cert, type = %d \r\n", cert_type);
    return kErrWrongUserCertKind;
  }
  const int code = ASDKGenMWK(Device(), head.material, head.check_block, head.info.data, head.info.size,
                              head.output.data, head.output.length);
  if (code == kOk && !head.is_exchange()) WarnThatEnvelopeMayNotOpen();
  return LogFailure(head.is_exchange() ? "ASDKGenMWK" : "CipProcV2_ASDK_GenMWK", code);
}

int WrapForDevice(const NewHead& head) {
  return LogFailure(
      head.is_exchange() ? "ASDKGenLWK" : "CipProcV2_ASDK_GenLWK",
      ASDKGenLWK(Device(), head.material, head.check_block, head.output.data, head.output.length));
}

int WrapForConversation(const NewHead& head) {
  SessionWording wording = kHeadWording;
  if (!head.is_exchange()) wording.encrypting = "cipher head ";
  WrappingKey key;
  if (const int code = SelectSessionKeyToEncrypt(head.info, wording, &key)) return code;
  return WrapSymmetric(key, head);
}

int WrapForEmergency(const NewHead& head) {
  // The random half gives every head a key of its own.
  uint8_t diversifier[8] = {0xFF, 0xFF, 0xFF, 0xFF};
  if (GetRand(4, diversifier + 4) != 0) return kErrNoRandom;
  WrappingKey key;
  constexpr uint8_t kKind = kKeyKindApplicationEmergency;
  if (const int code = MakeKeyIndex(kKind, head.info, diversifier, &key.index)) {
    return code;
  }
  if (const int code = UseEmergencyKey(key.index, kKind, &key)) return code;
  return WrapSymmetric(key, head);
}

struct HeadForm {
  HeadType type;
  int (*wrap)(const NewHead&);
  const char* needs;  // What `info` must hold, if anything.
  // The rest are for the log.
  const char* title;
  const char* generating;
  const char* exchanging;
};

constexpr HeadForm kForms[] = {
    {kAclHead, WrapForAcl, "ACL", "CWK", "sellect CWK", "exchange to CWK"},
    {kEnvelopeHead, WrapForUser, "cert", "MWK", "sellect MWK", "exchange to MWK"},
    {kLocalHead, WrapForDevice, nullptr, "LWK", "", ""},
    {kGroupHead, WrapForConversation, "sessionID", "group CWK", "sellect group CWK", "exchange to group CWK"},
    {kEmergencyHead, WrapForEmergency, "APPID", "emergency ECWK", "sellect emergency CWK",
     "sellect emergency CWK"},
};

int ReadSymmetricType(Bytes head, uint32_t* type) {
  constexpr uint32_t kKindOffset = 5;
  constexpr struct {
    KeyKind kind;
    HeadType type;
  } kTypes[] = {
      {kKeyKindApplication, kAclHead},
      {kKeyKindSession, kGroupHead},
      {kKeyKindSessionEmergency, kGroupHead},
      {kKeyKindApplicationEmergency, kEmergencyHead},
  };
  for (const auto& known : kTypes) {
    if (!head.Holds(kKindOffset, {&known.kind, 1})) continue;
    *type = known.type;
    return kOk;
  }
  LogDump("Cipher head is CWK, but not match any type! \r\n", head);
  return kErrUnknownHead;
}

int WrapNewHead(uint32_t type, const NewHead& head) {
  for (const HeadForm& form : kForms) {
    if (form.type != type) continue;
    if (!head.is_exchange()) LogInfo("generate %s : \r\n", form.title);
    if (!form.needs || head.info.given()) return form.wrap(head);
    LogError("input invalid ! \r\n");
    LogError("%s, need %s, but info_len = %d, info = %p \r\n",
             head.is_exchange() ? form.exchanging : form.generating, form.needs, head.info.size,
             head.info.data);
    return kErrInvalidArgument;
  }
  LogError("input %s_head_type error ! = %d \r\n", head.is_exchange() ? "exchange" : "key", type);
  return kErrInvalidArgument;
}

int OpenOldHead(Bytes head, OpenedHead* opened) {
  if (const int code = OpenApplicationHead(head, HeadUse::kExchange, opened)) return code;
  uint8_t(&wrap_iv)[16] = opened->material.wrap_iv;
  return GetRand(sizeof wrap_iv, wrap_iv) == 0 ? kOk : kErrNoRandom;
}

/// What an exchange carries from the old head to the new: the material without its check bytes.
constexpr size_t kExchangedMaterialSize = offsetof(key_material, check_bytes);

}  // namespace

int third_app_cipher_head_decrypt_old_head(const uint8_t* head, uint32_t head_len, uint8_t* material,
                                           uint8_t* check_block) {
  if (!Lent(head, head_len) || !material || !check_block) return kErrInvalidArgument;
  Wiped<OpenedHead> opened;
  if (const int code = OpenOldHead({head, head_len}, &opened)) return code;
  std::memcpy(material, &opened.material, kExchangedMaterialSize);
  std::memcpy(check_block, opened.check_block, sizeof opened.check_block);
  return kOk;
}

int third_app_cipher_head_encrypt_new_head(uint32_t kind, const uint8_t* info, uint32_t info_len,
                                           const uint8_t* material, const uint8_t* check_block, uint8_t* head,
                                           uint32_t* head_len) {
  if (!material || !check_block || !head || !head_len) return kErrInvalidArgument;
  Wiped<key_material> keys;
  std::memcpy(static_cast<key_material*>(&keys), material, kExchangedMaterialSize);
  return WrapNewHead(kind, {&keys, check_block, {info, info_len}, {head_len, head}});
}

int third_app_cipher_head_generate(const HeadArguments& args) {
  Wiped<key_material> material;
  if (GetRand(sizeof(key_material), reinterpret_cast<uint8_t*>(&material)) != 0) {
    return kErrNoRandom;
  }
  return WrapNewHead(args.type, {&material, nullptr, args.related_info, args.output});
}

int third_app_cipher_head_exchange(const HeadArguments& args) {
  Wiped<OpenedHead> old;
  if (const int code = OpenOldHead(args.head, &old)) {
    LogError("third_app_cipher_head_decrypt_old_head Fail ! \r\n");
    return code;
  }
  const int code = WrapNewHead(args.type, {&old.material, old.check_block, args.related_info, args.output});
  if (code != kOk) LogError("third_app_cipher_head_encrypt_new_head Fail ! \r\n");
  return code;
}

int third_app_cipher_head_check(const HeadCheckArguments& args) {
  const Bytes head = args.head;
  if (!head.EndsInCrc()) return kErrHeadCrc;
  if (head.HasTag(gc_cipher_key_head_symmetry)) return ReadSymmetricType(head, args.type);
  const bool envelope = head.HasTag(gc_cipher_key_head_envelop);
  if (!envelope && !head.HasTag(gc_cipher_key_head_lwk)) return RefuseUnknownHead(head);
  *args.type = envelope ? kEnvelopeHead : kLocalHead;
  return kOk;
}

int third_app_cipher_head_and_related_info_match_check(const HeadArguments& args) {
  const Bytes head = args.head;
  if (!head.EndsInCrc()) return kErrHeadCrc;
  if (head.HasTag(gc_cipher_key_head_envelop)) {
    LogInfo("cipher head is digital envelop. \r\n");
    return kErrUnknownVersion;
  }
  if (!head.HasTag(gc_cipher_key_head_symmetry)) return RefuseUnknownHead(head);

  HeadInfo info;
  Bytes acl_index;
  if (const int code = RequireAclCrc(args.related_info)) return code;
  if (const int code = ReadKeyHead(head, &info)) return code;
  if (const int code = FindAclKeyIndex(args.related_info, &acl_index)) return code;
  if (info.index == acl_index) return kOk;
  LogError("the index in CWK and ACL is not match !\r\n");
  LogDump("the index in CWK :\r\n", info.index);
  LogDump("the index in ACL :\r\n", acl_index);
  return kErrHeadAclMismatch;
}

}  // namespace cipherkit
