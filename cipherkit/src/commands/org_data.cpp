#include "commands/handlers.h"
#include "commands/segment_engine.h"
#include "keystore/device_data.h"
#include "keystore/key_chains.h"
#include "log/log.h"

namespace cipherkit {
namespace {

// Organisation data is written in this format whatever the host has selected for conversations.
constexpr int kOrgFormat = 2;

/// Format 1 spells the TID as decimal text, yet names the same stored key.
int ConvertOrgIndexFromV1(Bytes old_index, key_index* index) {
  const LogScope trace("exchange_org_index_from_V1");
  constexpr uint32_t kTidOffset = 8;
  if (old_index.size < kTidOffset) return kErrV1HeadInconsistent;
  const uint32_t tid_size = make16_big(old_index.data + 4);
  const uint32_t tag_size = make16_big(old_index.data + 6);
  if (kTidOffset + tid_size + tag_size > old_index.size) return kErrV1HeadInconsistent;
  return OrganisationIndex(old_index.Slice(kTidOffset, tid_size),
                           old_index.Slice(kTidOffset + tid_size, tag_size), index);
}

int SelectOrgKeyToDecrypt(const HeadInfo& head, WrappingKey* key) {
  key_index converted;
  if (head.format_version == 1) {
    if (const int code = ConvertOrgIndexFromV1(head.index, &converted)) {
      LogError("cipher key head type Error! ret = %d. \r\n", code);
      return code;
    }
  }
  const Bytes index = head.format_version == 1 ? Bytes(converted) : head.index;
  const org_key_record* record = FindOrgKey(index);
  if (!record) return kErrKeyNotFound;
  const auto version_in = [&head](const org_key_record& keys) -> const key_element* {
    for (const key_element* element : {&keys.dec_key_new, &keys.dec_key_old}) {
      if (Bytes(element->version) == head.key_version) return element;
    }
    return nullptr;
  };
  const key_element* element = version_in(*record);
  // Another process over the same store may have filed that version.
  if (!element) record = static_cast<const org_key_record*>(QueryStoredKey(KeyType::kOrganisation, index));
  if (!record) return kErrKeyNotFound;
  if (!element) element = version_in(*record);
  if (element) return UseStoredKey(*element, kKeyKindOrganisation, key);
  LogError(
      "key_ver error ! ver in cipher = 0x%02x,0x%02x, ver in so, new = 0x%02x,0x%02x, "
      "old = 0x%02x,0x%02x, \r\n",
      head.key_version[0], head.key_version[1], record->dec_key_new.version[0],
      record->dec_key_new.version[1], record->dec_key_old.version[0], record->dec_key_old.version[1]);
  Data().org_key_hint.Want(head.key_version);
  return kErrKeyVersionDiffers;
}

}  // namespace

int exchange_org_index_from_V1(uint32_t* index_len, uint8_t** index) {
  if (!index_len || !index || !*index) return kErrInvalidArgument;
  key_index converted;
  if (const int code = ConvertOrgIndexFromV1({*index, *index_len}, &converted)) return code;
  return HandOver(converted, index, index_len);
}

int org_data_sync_encrypt(const OrgArguments& args) {
  WrappingKey key;
  if (const int code = OrganisationIndex(args.tid, args.tag, &key.index)) return code;
  const org_key_record* record = FindOrgKey(key.index);
  if (!record) return kErrKeyNotFound;
  if (const int code = UseStoredKey(record->enc_key, kKeyKindOrganisation, &key)) return code;
  return EncryptWhole(kOrgFormat, key, args.input, args.output);
}

int org_data_sync_decrypt(const OrgArguments& args) {
  HeadInfo head;
  if (const int code = AnalyzeDataHead(args.input, &head)) {
    LogError("key_type head Error ! ret = %d. the whole cipher is : \r\n", code);
    printdataBuf(args.input.data, args.input.size);
    return code;
  }
  if (const int code = RequireSymmetric(head)) return code;
  if (head.key_kind != kKeyKindOrganisation) return RefuseKeyKind(head);
  WrappingKey key;
  if (const int code = SelectOrgKeyToDecrypt(head, &key)) return code;
  return DecryptWhole(head.format_version, key, args.input, args.output);
}

int org_data_encrypt(const OrgArguments& args) { return org_data_sync_encrypt(args); }

int org_data_decrypt(const OrgArguments& args) { return org_data_sync_decrypt(args); }

}  // namespace cipherkit
