#include <algorithm>

#include "commands/handlers.h"
#include "commands/segment_engine.h"
#include "keystore/device_data.h"
#include "keystore/device_records.h"
#include "keystore/key_chains.h"
#include "log/log.h"

namespace cipherkit {
namespace {

enum StreamFlag : uint32_t { kWhole, kFirst, kMiddle, kLast };

// Local data is written in this format whatever the host has selected for conversations.
constexpr int kLocalFormat = 2;

int SelectLocalKey(WrappingKey* key) {
  const UlpkCache& cache = Data().ulpk_cache;
  if (!cache.loaded) {
    if (const int code = ULPK_query_and_decrypt()) return code;
  }
  if (const int code = RequireEnabled(cache.state)) return code;
  key->hk_mode = kKeyModeRaw;
  std::memcpy(key->key.bytes, cache.key, sizeof cache.key);
  key->kind = kKeyKindLocal;
  std::memcpy(key->version, cache.version, sizeof cache.version);
  key->index = CurrentUserIndex();
  return kOk;
}

int RequireOwner(const HeadInfo& head) {
  const device_record& device = *Device();
  const Bytes owner = head.index.From(4);
  if (head.format_version == 1) {
    if (owner.Holds(0, device.uid)) return kOk;
    LogError("UID compare fail ! \r\n");
    LogDump("current user id =  \r\n", device.uid);
    LogDump("UID in cipher message =  \r\n", owner.Slice(0, std::min(owner.size, kUserIdSize)));
  } else {
    if (owner.Holds(0, device.tid) && owner.Holds(kUserIdSize, device.uid)) return kOk;
    LogError("TID and UID compare fail ! \r\n");
    LogDump("current TID, UID =  \r\n", device.tid);
    printdataBuf(device.uid, kUserIdSize);
    LogDump("TID||UID in cipher message =  \r\n", owner.Slice(0, std::min(owner.size, 2 * kUserIdSize)));
  }
  return kErrOtherUsersData;
}

int SelectLocalKeyToDecrypt(Bytes cipher, HeadInfo* head, WrappingKey* key) {
  if (const int code = ReadSymmetricHead(cipher, head)) return code;
  if (head->key_kind != kKeyKindLocal) return RefuseKeyKind(*head);
  if (const int code = SelectLocalKey(key)) return code;
  if (Bytes(head->key_version) != key->version) {
    LogError("key_ver error ! ver in cipher = 0x%02x,0x%02x, ver in so = 0x%02x,0x%02x, \r\n",
             head->key_version[0], head->key_version[1], key->version[0], key->version[1]);
    return kErrKeyVersionDiffers;
  }
  return RequireOwner(*head);
}

int Decrypt(SegmentList<CipherState>& list, const Step& step, Bytes cipher, Output plain,
            const V1Wording& wording) {
  HeadInfo head;
  WrappingKey key;
  if (step.first) {
    if (const int code = SelectLocalKeyToDecrypt(cipher, &head, &key)) return code;
  }
  return DecryptStep(list, step, head.format_version, key, cipher, plain, wording);
}

int DecryptSegment(const DataArguments& args, const V1Wording& wording) {
  const Step step = StepOf(args.segment);
  if (step.first && step.current != 1) return kErrCipherVersion;
  return Decrypt(Data().segments.local_decrypt, step, args.input, args.output, wording);
}

int ReadStreamStep(const StreamArguments& args, Step* step) {
  if (args.flag > kLast) {
    LogError("input segment_flag Error ! input = %d \r\n", args.flag);
    return kErrStreamFlag;
  }
  *step = {args.id, std::nullopt, args.current, args.flag == kWhole || args.flag == kFirst,
           args.flag == kWhole || args.flag == kLast};
  return kOk;
}

}  // namespace

int local_data_sync_encrypt(const DataArguments& args) {
  WrappingKey key;
  if (const int code = SelectLocalKey(&key)) return code;
  return EncryptStep(Data().segments.local_encrypt, StepOf(args.segment), kLocalFormat, key, args.input,
                     args.output);
}

int local_data_sync_decrypt(const DataArguments& args) { return DecryptSegment(args, kV1Wording); }

int local_data_encrypt(const DataArguments& args) { return local_data_sync_encrypt(args); }

int local_data_decrypt(const DataArguments& args) { return DecryptSegment(args, kAsyncV1Wording); }

int local_data_stream_sync_encrypt(const StreamArguments& args) {
  WrappingKey key;
  Step step;
  if (const int code = SelectLocalKey(&key)) return code;
  if (const int code = ReadStreamStep(args, &step)) return code;
  if (args.flag == kFirst && args.input.size % kBlockSize != 0) {
    LogError("the input length is illegal! input data_len = %d \r\n", args.input.size);
    return kErrLengthNotAllowed;
  }
  return EncryptStep(Data().segments.stream_encrypt, step, kLocalFormat, key, args.input, args.output);
}

int local_data_stream_sync_decrypt(const StreamArguments& args) {
  Step step;
  if (const int code = ReadStreamStep(args, &step)) return code;
  return Decrypt(Data().segments.stream_decrypt, step, args.input, args.output, kV1Wording);
}

}  // namespace cipherkit
