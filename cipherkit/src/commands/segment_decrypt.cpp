#include <algorithm>

#include "cipherkit/protocol/data_cipher_v1.h"
#include "commands/segment_engine.h"
#include "keystore/device_records.h"
#include "log/log.h"

namespace cipherkit {
namespace {

// A last segment brings at least one more block, so with digest and MAC held back it always
// completes the tail, however the host has cut the ciphertext.
constexpr uint32_t kHeldSize = kCipherTailSize - kBlockSize;

int RefuseTooShort(uint32_t size, uint32_t needed) {
  LogError("cipher is too short! input len = %d, decrypt need at least = %d \r\n", size, needed);
  return kErrCipherTooShort;
}

/// Tells the host, as a negative length, how much of what it has been given was padding.
void ReportPadding(uint32_t padding, Output plain) { *plain.length = 0u - padding; }

void HandOut(uint32_t size, CipherState& state, Output plain) {
  *plain.length += size;
  std::memcpy(state.last_plain_block, plain.end() - kBlockSize, kBlockSize);
}

int DecryptBlocks(CipherState& state, Bytes blocks, Output plain) {
  if (blocks.size == 0) return kOk;
  const int code = CipProcV2_ASDK_ComInfoDecMid(state.data_mode, state.data_iv, &state.hash_state,
                                                state.data_key, blocks.data, blocks.size, plain.end());
  if (code == kOk) HandOut(blocks.size, state, plain);
  return LogFailure("CipProcV2_ASDK_ComInfoDecMid", code);
}

int DecryptBlocksV1(CipherState& state, Bytes blocks, Output plain, const char* routine) {
  if (blocks.size == 0) return kOk;
  const int code =
      CipProc_ASDK_ComInfoDecMid(state.data_iv, state.data_key, blocks.data, blocks.size, plain.end());
  if (code == 0) HandOut(blocks.size, state, plain);
  return V1Result(routine, code);
}

/// Of the held bytes followed by `cipher`, decrypts all but the last `keep` and holds those.
int DecryptAllBut(uint32_t keep, CipherState& state, Bytes cipher, Output plain) {
  const uint32_t available = state.held_len + cipher.size;
  const uint32_t released = available - std::min(available, keep);
  const uint32_t of_held = std::min(released, state.held_len);
  const uint32_t of_new = released - of_held;
  if (const int code = DecryptBlocks(state, {state.held, of_held}, plain)) return code;
  if (const int code = DecryptBlocks(state, cipher.Slice(0, of_new), plain)) return code;

  const uint32_t still_held = state.held_len - of_held;
  std::memmove(state.held, state.held + of_held, still_held);
  std::copy_n(cipher.data + of_new, cipher.size - of_new, state.held + still_held);
  state.held_len = available - released;
  return kOk;
}

int EndWithoutInput(CipherState& state, Output plain) {
  if (state.held_len != kHeldSize) return kErrCipherTailTooShort;
  uint32_t kept = 0;
  const int code = CipProcV2_ASDK_ComInfoDecEnd_Custom(&state.hash_state, state.mac_key, state.held,
                                                       kHeldSize, state.last_plain_block, &kept);
  if (code == kOk) ReportPadding(kBlockSize - kept, plain);
  return LogFailure("CipProcV2_ASDK_ComInfoDecEnd_Custom", code);
}

int EndWithoutInputV1(const CipherState& state, Output plain) {
  const uint8_t* const end = std::end(state.last_plain_block);
  const uint8_t padding = end[-1];
  if (padding == 0 || padding > kBlockSize || std::count(end - padding, end, padding) != padding) {
    LogError("The last decrypt data's filling is illegal ! \r\n");
    return kErrV1Padding;
  }
  ReportPadding(padding, plain);
  return kOk;
}

/// Both Start functions leave in `cipher` what follows the key head.
int StartV1(const WrappingKey& key, CipherState& state, Bytes& cipher) {
  state.format_version = 1;
  const int code = CipProc_ASDK_ComInfoDecStart(Device(), key.hk_mode, key.key.bytes, cipher.data,
                                                cipher.size, state.data_iv, state.data_key);
  if (code == 0) cipher = cipher.From(make32_big(cipher.data) + kV1KeyBlockSize);
  return V1Result("CipProc_ASDK_ComInfoDecStart", code);
}

int StartV2(const WrappingKey& key, CipherState& state, Bytes& cipher) {
  uint32_t head_size = 0;
  if (const int code = OpenKeyHead(key, cipher, state, &head_size)) return code;
  if (cipher.size < head_size + kDataHeadSize) {
    return RefuseTooShort(cipher.size, head_size + kDataHeadSize);
  }
  cipher = cipher.From(head_size);
  return kOk;
}

int DecryptDataV1(CipherState& state, const Step& step, Bytes cipher, Output plain,
                  const V1Wording& wording) {
  if (!step.last) return DecryptBlocksV1(state, cipher, plain, wording.middle_routine);
  if (cipher.size == 0) return EndWithoutInputV1(state, plain);

  const uint32_t body = cipher.size - std::min(cipher.size, kBlockSize);
  if (const int code = DecryptBlocksV1(state, cipher.Slice(0, body), plain, "CipProc_ASDK_ComInfoDec")) {
    return code;
  }
  uint32_t written = 0;
  const int code = CipProc_ASDK_ComInfoDecEnd(state.data_iv, state.data_key, cipher.data + body,
                                              cipher.size - body, plain.end(), &written);
  *plain.length += written;
  return V1Result(wording.end_routine, code);
}

}  // namespace

int DecryptWhole(int format_version, const WrappingKey& key, Bytes cipher, Output plain) {
  if (format_version == 1) {
    return V1Result("CipProc_ASDK_ComInfoDec",
                    CipProc_ASDK_ComInfoDec(Device(), cipher.data, cipher.size, key.hk_mode, key.key.bytes,
                                            plain.data, plain.length));
  }
  return LogFailure("CipProcV2_ASDK_ComInfoDec",
                    CipProcV2_ASDK_ComInfoDec(Device(), cipher.data, cipher.size, key.hk_mode, key.key.bytes,
                                              plain.data, plain.length));
}

int DecryptStep(SegmentList<CipherState>& list, const Step& step, int format_version, const WrappingKey& key,
                Bytes cipher, Output plain, const V1Wording& wording) {
  if (step.whole()) return DecryptWhole(format_version, key, cipher, plain);
  return list.Run(step, [&](CipherState& state) {
    if (step.first) {
      const int code = format_version == 1 ? StartV1(key, state, cipher) : StartV2(key, state, cipher);
      if (code != kOk) return code;
    }
    return state.format_version == 1 ? DecryptDataV1(state, step, cipher, plain, wording)
                                     : DecryptData(state, step, cipher, plain);
  });
}

int OpenKeyHead(const WrappingKey& key, Bytes head, CipherState& state, uint32_t* head_size) {
  return LogFailure(
      "CipProcV2_ASDK_ComInfoDec_AnalysisKeyHead",
      CipProcV2_ASDK_ComInfoDec_AnalysisKeyHead(Device(), key.hk_mode, key.key.bytes, head.data, head.size,
                                                state.data_iv, state.data_key, state.mac_key, head_size));
}

int DecryptData(CipherState& state, const Step& step, Bytes cipher, Output plain) {
  if (step.first) {
    const uint32_t needed = kDataHeadSize + (step.last ? kCipherTailSize : 0);
    if (cipher.size < needed) return RefuseTooShort(cipher.size, needed);
    state.format_version = 2;
    const int code = CipProcV2_ASDK_ComInfoDecStart(cipher.data, kDataHeadSize, state.data_iv,
                                                    &state.hash_state, &state.data_mode);
    if (code != kOk) return LogFailure("CipProcV2_ASDK_ComInfoDecStart", code);
    cipher = cipher.From(kDataHeadSize);
  }
  if (step.last && cipher.size == 0) return EndWithoutInput(state, plain);
  if (step.last && state.held_len + cipher.size < kCipherTailSize) return kErrCipherTailTooShort;

  if (const int code = DecryptAllBut(step.last ? kCipherTailSize : kHeldSize, state, cipher, plain)) {
    // Hosts know this failure of a first segment by another code than that of a later one.
    return step.first ? kErrCipherStep : code;
  }
  if (!step.last) return kOk;
  uint32_t written = 0;
  const int code =
      CipProcV2_ASDK_ComInfoDecEnd(state.data_mode, state.data_iv, &state.hash_state, state.data_key,
                                   state.mac_key, state.held, kCipherTailSize, plain.end(), &written);
  *plain.length += written;
  return LogFailure("CipProcV2_ASDK_ComInfoDecEnd", code);
}

}  // namespace cipherkit
