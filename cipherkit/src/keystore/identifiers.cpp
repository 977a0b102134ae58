#include "keystore/identifiers.h"

#include <algorithm>

#include "cipherkit/protocol/message.h"
#include "cipherkit/result_codes.h"
#include "log/log.h"

namespace cipherkit {

const char max_uid_string_number[] = "18446744073709551615";

int ReadUserId(Bytes text, uint8_t* out) {
  constexpr uint32_t kMaxIdDigits = sizeof max_uid_string_number - 1;
  uint64_t value = 0;
  for (uint32_t i = 0; i < text.size; ++i) {
    if (text.data[i] < '0' || text.data[i] > '9') {
      LogError("Input is not only number! The %d th char is %c !\r\n", i, text.data[i]);
      return kErrIdNotDigits;
    }
    value = value * 10 + (text.data[i] - '0');
  }
  if (text.size > kMaxIdDigits) {
    LogError("Input uid_string_len is too long, and could cause over bounds !\r\n");
    return kErrIdTooLong;
  }
  if (text.size == kMaxIdDigits && std::memcmp(text.data, max_uid_string_number, text.size) > 0) {
    LogError("Input uid number is too big, and could cause over bounds !\r\n");
    return kErrIdTooLarge;
  }
  change64_big(value, out);
  return kOk;
}

void AlignId(Bytes id, uint32_t width, uint8_t* out) {
  const uint32_t kept = std::min(id.size, width);
  std::fill_n(out, width - kept, 0);
  std::copy_n(id.data, kept, out + width - kept);
}

int MakeKeyIndex(uint8_t kind, Bytes id_1, Bytes id_2, key_index* index) {
  log_trace("key_index_malloc_and_set", __LINE__);
  key_index bytes;
  switch (kind) {
    case kKeyKindSession:
    case kKeyKindSessionEmergency:
    case kIndexHSeq:
      base::AppendBigEndian(bytes, id_1.size);
      Append(bytes, id_1);
      break;
    case kKeyKindOrganisation:
    case kKeyKindApplication:
    case kKeyKindApplicationEmergency:
      if (id_1.size > UINT16_MAX || id_2.size > UINT16_MAX) return kErrInvalidArgument;
      base::AppendBigEndian(bytes, id_1.size + id_2.size + 4);
      base::AppendBigEndian(bytes, static_cast<uint16_t>(id_1.size));
      base::AppendBigEndian(bytes, static_cast<uint16_t>(id_2.size));
      Append(bytes, id_1);
      Append(bytes, id_2);
      break;
    case kKeyKindLocal:
    case kIndexUserKeys:
      base::AppendBigEndian(bytes, id_1.size + id_2.size);
      Append(bytes, id_2);
      Append(bytes, id_1);
      break;
    case kIndexAppId:
      if (id_1.size > UINT16_MAX) return kErrInvalidArgument;
      base::AppendBigEndian(bytes, static_cast<uint16_t>(id_1.size));
      Append(bytes, id_1);
      break;
    default:
      return -1;
  }
  bytes.resize(RoundUp(bytes.size(), 4));
  *index = std::move(bytes);
  return kOk;
}

int ReadIdentity(Bytes uid_text, Bytes quvid, Bytes tid_text, DeviceIdentity* identity) {
  if (const int code = ReadUserId(uid_text, identity->uid)) return code;
  AlignId(quvid, sizeof identity->quvid, identity->quvid);
  return ReadUserId(tid_text, identity->tid);
}

key_index SessionIndex(Bytes session_id) {
  key_index index;
  MakeKeyIndex(kKeyKindSession, session_id, {}, &index);
  return index;
}

key_index UserIndex(const uint8_t* uid, const uint8_t* tid) {
  key_index index;
  MakeKeyIndex(kKeyKindLocal, {uid, kUserIdSize}, {tid, kUserIdSize}, &index);
  return index;
}

key_index CurrentUserIndex() { return UserIndex(Device()->uid, Device()->tid); }

int OrganisationIndex(Bytes tid_text, Bytes tag, key_index* index) {
  uint8_t tid[kUserIdSize];
  if (const int code = ReadUserId(tid_text, tid)) {
    return LogFailure("change_uid_string_into_UIDLEN", code);
  }
  return MakeKeyIndex(kKeyKindOrganisation, tid, tag, index);
}

int change_uid_string_into_UIDLEN(uint32_t text_len, const char* text, uint8_t* out) {
  if (!Lent(text, text_len) || !out) return kErrInvalidArgument;
  return ReadUserId({text, text_len}, out);
}

int change_id_into_IDLEN(uint32_t id_len, const uint8_t* id, uint32_t width, uint8_t* out) {
  if (!Lent(id, id_len) || !out) return kErrInvalidArgument;
  AlignId({id, id_len}, width, out);
  return kOk;
}

int key_index_malloc_and_set(uint32_t kind, uint32_t id_1_len, const uint8_t* id_1, uint32_t id_2_len,
                             const uint8_t* id_2, uint8_t** index, uint32_t* index_len) {
  if (!Lent(id_1, id_1_len) || !Lent(id_2, id_2_len) || !index || !index_len) return kErrInvalidArgument;
  // A kind is one byte wherever an index is read; a wider value must not pass for its low byte.
  if (kind > UINT8_MAX) return -1;
  key_index bytes;
  if (const int code = MakeKeyIndex(static_cast<uint8_t>(kind), {id_1, id_1_len}, {id_2, id_2_len}, &bytes)) {
    return code;
  }
  return HandOver(bytes, index, index_len);
}

}  // namespace cipherkit
