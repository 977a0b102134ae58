#include "commands/wrapping_keys.h"

#include "keystore/device_data.h"
#include "keystore/device_records.h"
#include "keystore/key_chains.h"
#include "log/log.h"

namespace cipherkit {
namespace {

constexpr uint16_t kEmergencyKeyVersion = 0xFFFF;

void WarnOfFallback(const SessionWording& wording, const char* text) {
  LogWarning("%s[KVR_GRAY_FUNCTION] Warning : %s \r\n", wording.indent, text);
}

void LogVersions(decltype(&LogInfo) log, const char* label, const HeadInfo& head,
                 const session_key_record& record) {
  log("%s in cipher = 0x%02x,0x%02x, ver in so, new = 0x%02x,0x%02x, old = 0x%02x,0x%02x, "
      "temp = 0x%02x,0x%02x, \r\n",
      label, head.key_version[0], head.key_version[1], record.dec_key_new.version[0],
      record.dec_key_new.version[1], record.dec_key_old.version[0], record.dec_key_old.version[1],
      record.dec_key_temp.version[0], record.dec_key_temp.version[1]);
}

const key_element* FindVersion(const HeadInfo& head, const SessionWording& wording) {
  const session_key_record* record = FindSessionKey(head.index);
  if (!record) {
    WarnOfFallback(wording, "Cannot find the GK. Try to use EGK to Decrypt");
    return nullptr;
  }
  if (wording.shows_versions) LogVersions(LogInfo, "key_ver", head, *record);
  const auto version_in = [&head](const session_key_record& keys) -> const key_element* {
    for (const key_element* element : {&keys.dec_key_new, &keys.dec_key_old, &keys.dec_key_temp}) {
      if (Bytes(element->version) == head.key_version) return element;
    }
    return nullptr;
  };
  if (const key_element* element = version_in(*record)) return element;
  record = static_cast<const session_key_record*>(QueryStoredKey(KeyType::kSession, head.index));
  if (!record) return nullptr;
  if (const key_element* element = version_in(*record)) return element;
  LogVersions(LogError, "key_ver error ! ver", head, *record);
  Data().session_key_hint.Want(head.key_version);
  WarnOfFallback(wording, "Cannot find the GK in the right version. Try to use EGK to Decrypt");
  return nullptr;
}

}  // namespace

int UseStoredKey(const key_element& element, uint8_t kind, WrappingKey* key, const char* what) {
  if (const int code = RequireEnabled(element.status, what)) return code;
  key->hk_mode = kKeyModeProtected;
  key->kind = kind;
  change16_big(VersionOf(element), key->version);
  std::memcpy(key->key.bytes, element.key.bytes, sizeof element.key.bytes);
  return kOk;
}

int UseEmergencyKey(Bytes index, uint8_t kind, WrappingKey* key, const char* complaint) {
  if (const int code = CipProcV2_ASDK_GenBakKey(Device(), index.data, index.size, key->key.bytes)) {
    LogError("%s ! ret = %d \r\n", complaint, code);
    return kErrEmergencyKey;
  }
  key->hk_mode = kKeyModeRaw;
  key->kind = kind;
  change16_big(kEmergencyKeyVersion, key->version);
  return kOk;
}

int SelectSessionKeyToEncrypt(Bytes session_id, const SessionWording& wording, WrappingKey* key) {
  key->index = SessionIndex(session_id);
  if (Data().emergency_status != kEmergency) {
    LogInfo("Normal encrypt %s\r\n", wording.encrypting);
    if (const session_key_record* record = FindSessionKey(key->index)) {
      return UseStoredKey(record->enc_key, kKeyKindSession, key);
    }
    WarnOfFallback(wording, " Cannot find the GK. Try to use EGK to Encrypt");
  }
  LogInfo("Emergency encrypt  \r\n");
  return UseEmergencyKey(key->index, kKeyKindSessionEmergency, key);
}

int SelectSessionKeyToDecrypt(const HeadInfo& head, const SessionWording& wording, WrappingKey* key) {
  if (head.key_kind == kKeyKindSession) {
    LogInfo("This is an normal cipher %s. \r\n", wording.subject);
    if (const key_element* element = FindVersion(head, wording)) {
      return UseStoredKey(*element, kKeyKindSession, key);
    }
  } else if (head.key_kind != kKeyKindSessionEmergency) {
    return RefuseKeyKind(head);
  }
  LogInfo("This is an energency cipher message. \r\n");
  return UseEmergencyKey(head.index, kKeyKindSessionEmergency, key);
}

}  // namespace cipherkit
