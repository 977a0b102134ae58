#pragma once

// Reading which key a ciphertext names, without trusting any of its lengths.

#include "cipherkit/linkage.h"
#include "protocol/byte_span.h"

namespace cipherkit {

/// Tagged heads and signatures have their format version behind the tag.
inline constexpr uint32_t kVersionOffset = 3;

struct HeadInfo {
  enum Type { kSymmetric = 1, kEnvelope = 2 };

  int format_version = 0;
  Type type = kSymmetric;
  // Symmetric heads only; the index lies in the ciphertext.
  Bytes index;
  uint8_t key_kind = 0;
  uint8_t key_version[2] = {};
};

CIPHERKIT_BEGIN_EXPORTS

// The tags of the three key heads, the data head and the three proofs of data.
extern const char gc_cipher_key_head_symmetry[];
extern const char gc_cipher_key_head_envelop[];
extern const char gc_cipher_key_head_lwk[];
extern const char gc_cipher_head[];
extern const char gc_cipher_mac_head[];
extern const char gc_cipher_dev_sign_head[];
extern const char gc_cipher_user_sign_head[];

// For C callers, over the functions below; -521 for a missing pointer. The index points into the input;
// kind and version are the head's three bytes. An envelope gives its format and head kind only.
int cipher_data_head_analyze(const uint8_t* cipher, uint32_t cipher_len, uint32_t* format_version,
                             uint32_t* head_kind, uint32_t* index_len, const uint8_t** index,
                             uint8_t* key_kind, uint8_t* key_version);
int cipher_key_head_analyze_V2(const uint8_t* head, uint32_t head_len, uint32_t* index_len,
                               const uint8_t** index, uint8_t* key_kind, uint8_t* key_version);
int cipher_data_head_analyze_V1(const uint8_t* cipher, uint32_t cipher_len, uint32_t* index_len,
                                const uint8_t** index, uint8_t* key_kind, uint8_t* key_version);

CIPHERKIT_END_EXPORTS

int AnalyzeDataHead(Bytes cipher, HeadInfo* info);
int AnalyzeKeyHeadV2(Bytes head, HeadInfo* info);
int AnalyzeDataHeadV1(Bytes cipher, HeadInfo* info);

/// Analyzes a head that has to be symmetric; logs `complaint` and a dump when it is malformed.
int ReadSymmetricHead(Bytes cipher, HeadInfo* info,
                      const char* complaint = "key_type head Error ! the whole cipher is : \r\n");
int RequireSymmetric(const HeadInfo& info);

/// Logs the kind and returns -577.
int RefuseKeyKind(const HeadInfo& info);

/// 0 for version 2, else -502 after a log line that names `what`.
int RequireVersion2(uint8_t version, const char* what);

/// Logs `label` and then the bytes, which are never a key or plaintext.
void LogDump(const char* label, Bytes bytes);

}  // namespace cipherkit
