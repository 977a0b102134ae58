#include "commands/cipher_heads.h"

#include "cipherkit/protocol/message.h"
#include "cipherkit/result_codes.h"
#include "keystore/identifiers.h"
#include "log/log.h"

namespace cipherkit {
namespace {

/// The whole size of the key index whose length field is at `field`.
uint64_t IndexSize(const uint8_t* field) { return RoundUp(uint64_t{make32_big(field)} + 4, 4); }

void ReadKindAndVersion(const uint8_t* at, HeadInfo* info) {
  info->key_kind = at[0];
  info->key_version[0] = at[1];
  info->key_version[1] = at[2];
}

}  // namespace

const char gc_cipher_key_head_symmetry[] = "PK";
const char gc_cipher_key_head_envelop[] = "U2C";
const char gc_cipher_key_head_lwk[] = "KPK";
const char gc_cipher_head[] = "CIP";
const char gc_cipher_mac_head[] = "MAC";
const char gc_cipher_dev_sign_head[] = "E2S";
const char gc_cipher_user_sign_head[] = "U2S";

int AnalyzeDataHead(Bytes cipher, HeadInfo* info) {
  const bool envelope = cipher.HasTag(gc_cipher_key_head_envelop);
  if (!envelope && !cipher.HasTag(gc_cipher_key_head_symmetry)) {
    return AnalyzeDataHeadV1(cipher, info);
  }
  if (cipher.size <= kVersionOffset) return kErrCipherTooShort;
  if (cipher.data[kVersionOffset] != 2) return kErrCipherVersion;
  if (!envelope) return AnalyzeKeyHeadV2(cipher, info);
  info->format_version = 2;
  info->type = HeadInfo::kEnvelope;
  return kOk;
}

int AnalyzeKeyHeadV2(Bytes head, HeadInfo* info) {
  constexpr uint32_t kKindOffset = 5;
  constexpr uint32_t kIndexOffset = 8;
  if (head.size < kIndexOffset + 4) return kErrCipherTooShort;
  const uint64_t index_size = IndexSize(head.data + kIndexOffset);
  if (head.size < kIndexOffset + index_size) return kErrCipherTooShort;
  info->format_version = 2;
  info->index = head.Slice(kIndexOffset, static_cast<uint32_t>(index_size));
  ReadKindAndVersion(head.data + kKindOffset, info);
  return kOk;
}

int AnalyzeDataHeadV1(Bytes cipher, HeadInfo* info) {
  constexpr uint32_t kIndexOffset = 4;
  constexpr uint32_t kKeysAndOneBlock = 64;
  if (cipher.size < kIndexOffset + 4) return kErrCipherTooShort;
  const uint64_t head_size = make32_big(cipher.data);
  if (head_size + kKeysAndOneBlock > cipher.size) return kErrCipherTooShort;
  // Behind the index come two key sizes, the kind and the version.
  const uint64_t index_size = IndexSize(cipher.data + kIndexOffset);
  const uint64_t kind_offset = kIndexOffset + index_size + 2;
  if (head_size < kind_offset + 3) return kErrV1HeadInconsistent;
  info->format_version = 1;
  info->index = cipher.Slice(kIndexOffset, static_cast<uint32_t>(index_size));
  ReadKindAndVersion(cipher.data + kind_offset, info);
  return kOk;
}

int ReadSymmetricHead(Bytes cipher, HeadInfo* info, const char* complaint) {
  if (const int code = AnalyzeDataHead(cipher, info)) {
    LogDump(complaint, cipher);
    return code;
  }
  return RequireSymmetric(*info);
}

int RequireSymmetric(const HeadInfo& info) {
  if (info.type == HeadInfo::kSymmetric) return kOk;
  LogError("cipher key head type Error! type = %d. \r\n", info.type);
  return kErrNotSymmetricHead;
}

int RefuseKeyKind(const HeadInfo& info) {
  LogError("key_type error ! type in cipher = %d \r\n", info.key_kind);
  return kErrWrongKeyKind;
}

int RequireVersion2(uint8_t version, const char* what) {
  if (version == 2) return kOk;
  LogError("not support version ! %s ver = %d \r\n", what, version);
  return kErrUnknownVersion;
}

void LogDump(const char* label, Bytes bytes) {
  LogError("%s", label);
  printdataBuf(bytes.data, bytes.size);
}

namespace {

struct KeyOutputs {
  uint32_t* index_len;
  const uint8_t** index;
  uint8_t* key_kind;
  uint8_t* key_version;

  bool given() const { return index_len && index && key_kind && key_version; }
  void Write(const HeadInfo& info) const {
    *index_len = info.index.size;
    *index = info.index.data;
    *key_kind = info.key_kind;
    std::memcpy(key_version, info.key_version, sizeof info.key_version);
  }
};

int Analyze(int (*analyzer)(Bytes, HeadInfo*), const uint8_t* bytes, uint32_t size, const KeyOutputs& out) {
  if (!Lent(bytes, size) || !out.given()) return kErrInvalidArgument;
  HeadInfo info;
  if (const int code = analyzer({bytes, size}, &info)) return code;
  out.Write(info);
  return kOk;
}

}  // namespace

int cipher_data_head_analyze(const uint8_t* cipher, uint32_t cipher_len, uint32_t* format_version,
                             uint32_t* head_kind, uint32_t* index_len, const uint8_t** index,
                             uint8_t* key_kind, uint8_t* key_version) {
  const KeyOutputs out = {index_len, index, key_kind, key_version};
  if (!Lent(cipher, cipher_len) || !format_version || !head_kind || !out.given()) return kErrInvalidArgument;
  HeadInfo info;
  if (const int code = AnalyzeDataHead({cipher, cipher_len}, &info)) return code;
  *format_version = static_cast<uint32_t>(info.format_version);
  *head_kind = info.type;
  if (info.type == HeadInfo::kSymmetric) out.Write(info);
  return kOk;
}

int cipher_key_head_analyze_V2(const uint8_t* head, uint32_t head_len, uint32_t* index_len,
                               const uint8_t** index, uint8_t* key_kind, uint8_t* key_version) {
  return Analyze(AnalyzeKeyHeadV2, head, head_len, {index_len, index, key_kind, key_version});
}

int cipher_data_head_analyze_V1(const uint8_t* cipher, uint32_t cipher_len, uint32_t* index_len,
                                const uint8_t** index, uint8_t* key_kind, uint8_t* key_version) {
  return Analyze(AnalyzeDataHeadV1, cipher, cipher_len, {index_len, index, key_kind, key_version});
}

}  // namespace cipherkit
