#include "keystore/identifiers.h"

#include <algorithm>

#include "cipherkit/protocol/message.h"
#include "cipherkit/result_codes.h"
#include "log/log.h"

namespace cipherkit {

const char max_uid_string_number[] = "18446744073709551615";

int change_uid_string_into_UIDLEN(Bytes text, uint8_t* out) {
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

void change_id_into_IDLEN(Bytes id, uint32_t width, uint8_t* out) {
  const uint32_t kept = std::min(id.size, width);
  std::fill_n(out, width - kept, 0);
  std::copy_n(id.data, kept, out + width - kept);
}

int key_index_malloc_and_set(uint8_t kind, Bytes id_1, Bytes id_2, key_index* index) {
  log_trace(__func__, __LINE__);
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
  if (const int code = change_uid_string_into_UIDLEN(uid_text, identity->uid)) return code;
  change_id_into_IDLEN(quvid, sizeof identity->quvid, identity->quvid);
  return change_uid_string_into_UIDLEN(tid_text, identity->tid);
}

key_index SessionIndex(Bytes session_id) {
  key_index index;
  key_index_malloc_and_set(kKeyKindSession, session_id, {}, &index);
  return index;
}

key_index UserIndex(const uint8_t* uid, const uint8_t* tid) {
  key_index index;
  key_index_malloc_and_set(kKeyKindLocal, {uid, kUserIdSize}, {tid, kUserIdSize}, &index);
  return index;
}

key_index CurrentUserIndex() { return UserIndex(Device()->uid, Device()->tid); }

int OrganisationIndex(Bytes tid_text, Bytes tag, key_index* index) {
  uint8_t tid[kUserIdSize];
  if (const int code = change_uid_string_into_UIDLEN(tid_text, tid)) {
    return LogFailure("change_uid_string_into_UIDLEN", code);
  }
  return key_index_malloc_and_set(kKeyKindOrganisation, tid, tag, index);
}

}  // namespace cipherkit
