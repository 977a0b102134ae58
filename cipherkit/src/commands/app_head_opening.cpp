#include "commands/app_head_opening.h"

#include "commands/wrapping_keys.h"
#include "keystore/device_data.h"
#include "keystore/key_chains.h"
#include "log/log.h"

namespace cipherkit {
namespace {

struct EnvelopeStart {
  uint8_t tag[4];
  uint8_t tid[8];
  uint8_t uid[8];
  uint8_t issuer_id[4];
  uint8_t cert_version[2];
  uint8_t rest[6];
};

/// An exchange logs its own line for any failure.
int LogDataFailure(HeadUse use, const char* routine, int code) {
  return use == HeadUse::kExchange ? code : LogFailure(routine, code);
}

int SelectKeyOfHead(const HeadInfo& info, HeadUse use, WrappingKey* key) {
  if (info.key_kind == kKeyKindApplication) {
    const single_key_record* record = FindApplicationKey(info.index);
    if (record) return UseStoredKey(record->enc_key, info.key_kind, key, "key (old HK)");
    LogError("can not find the old HK. \r\n");
    return kErrKeyNotFound;
  }
  if (info.key_kind == kKeyKindApplicationEmergency) {
    if (use != HeadUse::kExchange) {
      return UseEmergencyKey(info.index, info.key_kind, key, "CipProcV2_ASDK_GenBakKey error");
    }
    LogInfo("This is an energency third app cipher head. \r\n");
    return UseEmergencyKey(info.index, info.key_kind, key);
  }
  if (use != HeadUse::kExchange) return RefuseKeyKind(info);
  return SelectSessionKeyToDecrypt(info, kHeadWording, key);
}

int OpenSymmetric(Bytes head, HeadUse use, OpenedHead* opened) {
  LogInfo("%scipher head is CWK. \r\n", use == HeadUse::kExchange ? "old " : "");
  if (use != HeadUse::kEncrypt) {
    if (const int code = RequireVersion2(head.data[kVersionOffset], "head")) return code;
  }
  HeadInfo info;
  WrappingKey key;
  if (const int code = ReadKeyHead(head, &info)) return code;
  if (const int code = SelectKeyOfHead(info, use, &key)) return code;
  key_material& keys = opened->material;
  return LogDataFailure(
      use, "CipProcV2_ASDK_ComInfoDec_AnalysisKeyHead",
      ASDKAnalysisCWK(Device(), key.hk_mode, key.key.bytes, head.data, head.size, keys.data_iv, keys.data_key,
                      keys.mac_key, nullptr, opened->check_block));
}

int OpenLocal(Bytes head, HeadUse use, OpenedHead* opened) {
  LogInfo("%scipher head is LWK. \r\n", use == HeadUse::kEncrypt ? "" : "old ");
  if (use == HeadUse::kDecrypt) {
    if (const int code = RequireVersion2(head.data[kVersionOffset], "head")) return code;
  }
  key_material& keys = opened->material;
  return LogDataFailure(use, "CipProcV2_ASDK_AnalysisLWK",
                        ASDKAnalysisLWK(Device(), head.data, head.size, keys.data_iv, keys.data_key,
                                        keys.mac_key, nullptr, opened->check_block));
}

int SelectUserKeys(Bytes head, const user_element** keys) {
  const user_key_record* record = FindUserKeys(CurrentUserIndex());
  if (!record) {
    LogError("can not find the old Cert. \r\n");
    return kErrKeyNotFound;
  }
  if (const int code = RequireVersion2(head.data[kVersionOffset], "head")) return code;
  const uint8_t* version = nullptr;
  if (const int code = CheckEnvelopeAddressee(head, &version)) return code;

  for (const user_element* element : {&record->cert_new, &record->cert_old}) {
    if (VersionOf(*element) != make16_big(version)) continue;
    *keys = element;
    return RequireEnabled(element->status, element == &record->cert_new ? "cert(new)" : "cert(old)");
  }
  LogError(
      "cert_ver error ! ver in cipher = 0x%02x,0x%02x, ver in so, new = 0x%02x,0x%02x, "
      "old = 0x%02x,0x%02x, \r\n",
      version[0], version[1], record->cert_new.version[0], record->cert_new.version[1],
      record->cert_old.version[0], record->cert_old.version[1]);
  Data().cert_hint.Want(version);
  return kErrKeyVersionDiffers;
}

int OpenEnvelope(Bytes head, HeadUse use, OpenedHead* opened) {
  if (use == HeadUse::kEncrypt) WarnThatEnvelopeMayNotOpen();
  if (use == HeadUse::kDecrypt) LogInfo("cipher head is MWK (digital envelop). \r\n");
  if (use == HeadUse::kExchange) LogInfo("old cipher head is digital envelop. \r\n");
  const user_element* user = nullptr;
  if (const int code = SelectUserKeys(head, &user)) return code;
  key_material& keys = opened->material;
  return LogDataFailure(use, "CipProcV2_ASDK_AnalysisMWK",
                        ASDKAnalysisMWK(Device(), head.data, head.size, user->UUDSK, sizeof user->UUDSK,
                                        keys.data_iv, keys.data_key, keys.mac_key, opened->check_block));
}

}  // namespace

int CheckEnvelopeAddressee(Bytes head, const uint8_t** version) {
  if (head.size < sizeof(EnvelopeStart)) return kErrCipherTooShort;
  const auto& start = View<EnvelopeStart>(head.data);
  if (Bytes(start.tid) != Device()->tid || Bytes(start.uid) != Device()->uid) {
    LogError("ID Info compare Fail ! This MWK is not for the current user ! \r\n");
    LogDump("ID in MWK : \r\n", head.Slice(0, sizeof start));
    LogDump("ID of current user (TID/UID/CID) : \r\n", Device()->tid);
    printdataBuf(Device()->uid, kUserIdSize);
    return kErrNotAddressee;
  }
  *version = start.cert_version;
  return kOk;
}

int third_app_check_V2_MWK_ID_and_get_version(const uint8_t* head, uint32_t head_len, uint8_t* version) {
  if (!Lent(head, head_len) || !version) return kErrInvalidArgument;
  const uint8_t* found = nullptr;
  if (const int code = CheckEnvelopeAddressee({head, head_len}, &found)) return code;
  std::memcpy(version, found, 2);
  return kOk;
}

int OpenApplicationHead(Bytes head, HeadUse use, OpenedHead* opened) {
  if (!head.EndsInCrc()) return kErrHeadCrc;
  if (head.HasTag(gc_cipher_key_head_symmetry)) return OpenSymmetric(head, use, opened);
  if (head.HasTag(gc_cipher_key_head_lwk)) return OpenLocal(head, use, opened);
  if (head.HasTag(gc_cipher_key_head_envelop)) return OpenEnvelope(head, use, opened);
  return RefuseUnknownHead(head);
}

int ReadKeyHead(Bytes head, HeadInfo* info) {
  const int code = AnalyzeKeyHeadV2(head, info);
  if (code != kOk) LogDump("cipher_key_head_analyze_V2 Fail ! The head is :\r\n", head);
  return code;
}

int RefuseUnknownHead(Bytes head) {
  LogDump("Cipher head not match! \r\n", head);
  return kErrUnknownHead;
}

void WarnThatEnvelopeMayNotOpen() {
  LogError(
      "Warning : This MWK may not be used to encrypt the plain data, due to this device may not "
      "have the decrypt private key !\r\n");
}

}  // namespace cipherkit
