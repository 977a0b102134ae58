#include <algorithm>

#include "cipherkit/protocol/data_cipher_v1.h"
#include "commands/segment_engine.h"
#include "keystore/device_records.h"
#include "log/log.h"

namespace cipherkit {
namespace {

constexpr uint8_t kNoSequence[4] = {};

/// The last step keeps up to 15 bytes back for the padded block.
uint32_t BodySize(const Step& step, Bytes plain) {
  return step.last ? plain.size / kBlockSize * kBlockSize : plain.size;
}

int StartV1(const WrappingKey& key, CipherState& state, Output cipher) {
  state.format_version = 1;
  return V1Result("CipProc_ASDK_ComInfoEncStart",
                  CipProc_ASDK_ComInfoEncStart(Device(), key.hk_mode, key.key.bytes, key.kind, key.version,
                                               key.index.data(), Bytes(key.index).size, cipher.data,
                                               cipher.length, state.data_iv, state.data_key));
}

int EncryptDataV1(CipherState& state, const Step& step, Bytes plain, Output cipher) {
  const uint32_t body = BodySize(step, plain);
  if (body > 0) {
    const int code =
        CipProc_ASDK_ComInfoEncMid(state.data_iv, state.data_key, plain.data, body, cipher.end());
    if (code != 0) return V1Result("CipProc_ASDK_ComInfoEncMid", code);
    *cipher.length += body;
  }
  if (!step.last) return kOk;
  uint32_t written = 0;
  const int code = CipProc_ASDK_ComInfoEncEnd(state.data_iv, state.data_key, plain.data + body,
                                              plain.size - body, cipher.end(), &written);
  *cipher.length += written;
  return V1Result("CipProc_ASDK_ComInfoEncEnd", code);
}

}  // namespace

int EncryptWhole(int format_version, const WrappingKey& key, Bytes plain, Output cipher) {
  const Bytes index(key.index);
  if (format_version == 1) {
    return V1Result(
        "CipProc_ASDK_ComInfoEnc",
        CipProc_ASDK_ComInfoEnc(Device(), plain.data, plain.size, key.hk_mode, key.key.bytes, key.kind,
                                key.version, index.data, index.size, cipher.data, cipher.length));
  }
  return LogFailure("CipProcV2_ASDK_ComInfoEnc",
                    CipProcV2_ASDK_ComInfoEnc(Device(), kModeCbc, plain.data, plain.size, key.hk_mode,
                                              key.key.bytes, key.kind, key.version, index.data, index.size,
                                              kNoSequence, cipher.data, cipher.length));
}

int EncryptStep(SegmentList<CipherState>& list, const Step& step, int format_version, const WrappingKey& key,
                Bytes plain, Output cipher) {
  if (step.whole()) return EncryptWhole(format_version, key, plain, cipher);
  return list.Run(step, [&](CipherState& state) {
    if (step.first) {
      const int code = format_version == 1 ? StartV1(key, state, cipher) : MakeKeyHead(key, state, cipher);
      if (code != kOk) return code;
    }
    return state.format_version == 1 ? EncryptDataV1(state, step, plain, cipher)
                                     : EncryptData(state, step, plain, cipher);
  });
}

int MakeKeyHead(const WrappingKey& key, CipherState& state, Output head) {
  return LogFailure(
      "CipProcV2_ASDK_ComInfoEnc_GenKeyHead",
      CipProcV2_ASDK_ComInfoEnc_GenKeyHead(Device(), key.hk_mode, key.key.bytes, key.kind, key.version,
                                           key.index.data(), Bytes(key.index).size, kNoSequence, head.data,
                                           head.length, state.data_iv, state.data_key, state.mac_key));
}

int EncryptData(CipherState& state, const Step& step, Bytes plain, Output cipher) {
  uint32_t written = 0;
  if (step.first) {
    state.format_version = 2;
    const int code =
        CipProcV2_ASDK_ComInfoEncStart(kModeCbc, state.data_iv, cipher.end(), &written, &state.hash_state);
    if (code != kOk) return LogFailure("CipProcV2_ASDK_ComInfoEncStart", code);
    *cipher.length += written;
  }
  const uint32_t body = BodySize(step, plain);
  if (body > 0) {
    const int code = CipProcV2_ASDK_ComInfoEncMid(kModeCbc, state.data_iv, &state.hash_state, state.data_key,
                                                  plain.data, body, cipher.end());
    if (code != kOk) return LogFailure("CipProcV2_ASDK_ComInfoEncMid", code);
    *cipher.length += body;
  }
  if (step.last) {
    uint8_t rest[kBlockSize] = {};  // An empty last step has no input to point into.
    std::copy_n(plain.data + body, plain.size - body, rest);
    const int code =
        CipProcV2_ASDK_ComInfoEncEnd(kModeCbc, state.data_iv, &state.hash_state, state.data_key,
                                     state.mac_key, rest, plain.size - body, cipher.end(), &written);
    if (code != kOk) return LogFailure("CipProcV2_ASDK_ComInfoEncEnd", code);
    *cipher.length += written;
  }
  return kOk;
}

}  // namespace cipherkit
