// Heads with fresh keys, and conversions from any form of head into any other.
#include "cipherkit/primitives/algorithms.h"
#include "cipherkit/result_codes.h"
#include "protocol/key_head_formats.h"
#include "protocol/slot_key.h"

using namespace cipherkit;

namespace {

// An opener fills key material and a check block; a maker writes a head from key material and a check block
// or null.

auto OpenCwk(const device_record* device, uint8_t hk_mode, const uint8_t* wrapping_key, const uint8_t* head,
             uint32_t len) {
  return [=](key_material& keys, uint8_t* check_block) {
    return ASDKAnalysisCWK(device, hk_mode, wrapping_key, head, len, keys.data_iv, keys.data_key,
                           keys.mac_key, nullptr, check_block);
  };
}

auto OpenLwk(const device_record* device, const uint8_t* head, uint32_t len) {
  return [=](key_material& keys, uint8_t* check_block) {
    return ASDKAnalysisLWK(device, head, len, keys.data_iv, keys.data_key, keys.mac_key, nullptr,
                           check_block);
  };
}

auto OpenMwk(const device_record* device, const uint8_t* sk_store, uint32_t sk_store_len, const uint8_t* head,
             uint32_t len) {
  return [=](key_material& keys, uint8_t* check_block) {
    return ASDKAnalysisMWK(device, head, len, sk_store, sk_store_len, keys.data_iv, keys.data_key,
                           keys.mac_key, check_block);
  };
}

auto MakeCwk(const device_record* device, uint8_t hk_mode, const uint8_t* wrapping_key, uint8_t key_kind,
             const uint8_t* key_version, const uint8_t* index, uint32_t index_len, const uint8_t* sequence,
             uint8_t* out, uint32_t* out_len) {
  return [=](const key_material& keys, const uint8_t* check_block) {
    return ASDKGenCWK(device, hk_mode, wrapping_key, key_kind, key_version, index, index_len, sequence, &keys,
                      check_block, out, out_len);
  };
}

auto MakeLwk(const device_record* device, uint8_t* out, uint32_t* out_len) {
  return [=](const key_material& keys, const uint8_t* check_block) {
    return ASDKGenLWK(device, &keys, check_block, out, out_len);
  };
}

auto MakeMwk(const device_record* device, const uint8_t* cert_pair, uint32_t cert_pair_len, uint8_t* out,
             uint32_t* out_len) {
  return [=](const key_material& keys, const uint8_t* check_block) {
    return ASDKGenMWK(device, &keys, check_block, cert_pair, cert_pair_len, out, out_len);
  };
}

template <typename Maker>
int WithFreshKeys(Maker make, uint8_t* data_iv, uint8_t* data_key, uint8_t* mac_key) {
  Wiped<HeadContent> content;
  auto* random = reinterpret_cast<uint8_t*>(&content.material);
  if (GetRand(sizeof content.material, random) != 0) return kErrNoRandom;
  if (const int error = make(content.material, nullptr)) return error;
  GiveContent(content, data_iv, data_key, mac_key, nullptr);
  return 0;
}

template <typename Opener, typename Maker>
int Convert(Opener open, Maker make) {
  Wiped<HeadContent> content;
  if (const int error = open(content.material, content.check_block)) return error;
  if (GetRand(kBlockSize, content.material.wrap_iv) != 0) return kErrNoRandom;
  return make(content.material, content.check_block);
}

/// Runs `step` with the raw wrapping key and puts the two keys that it gives into KEK form.
template <typename Step>
int OnCentre(uint32_t slot, const uint8_t* wrapping_key, uint8_t* data_key, uint8_t* mac_key, Step step) {
  if (const int error = WithSlotKey(slot, wrapping_key, step)) return error;
  ToKekForm(slot, data_key, data_key);
  ToKekForm(slot, mac_key, mac_key);
  return 0;
}

}  // namespace

int CipProcV2_ASDK_ComInfoEnc_GenKeyHead(const device_record* device, uint8_t hk_mode,
                                         const uint8_t* wrapping_key, uint8_t key_kind,
                                         const uint8_t* key_version, const uint8_t* index, uint32_t index_len,
                                         const uint8_t* sequence, uint8_t* out, uint32_t* out_len,
                                         uint8_t* data_iv, uint8_t* data_key, uint8_t* mac_key) {
  return WithFreshKeys(
      MakeCwk(device, hk_mode, wrapping_key, key_kind, key_version, index, index_len, sequence, out, out_len),
      data_iv, data_key, mac_key);
}

int CipProcV2_ASDK_GenLWK(const device_record* device, uint8_t* out, uint32_t* out_len, uint8_t* data_iv,
                          uint8_t* data_key, uint8_t* mac_key) {
  return WithFreshKeys(MakeLwk(device, out, out_len), data_iv, data_key, mac_key);
}

int CipProcV2_ASDK_GenMWK(const device_record* device, const uint8_t* cert_pair, uint32_t cert_pair_len,
                          uint8_t* out, uint32_t* out_len, uint8_t* data_iv, uint8_t* data_key,
                          uint8_t* mac_key) {
  return WithFreshKeys(MakeMwk(device, cert_pair, cert_pair_len, out, out_len), data_iv, data_key, mac_key);
}

int CipProcV2_ASDK_ComInfoDec_AnalysisKeyHead(const device_record* device, uint8_t hk_mode,
                                              const uint8_t* wrapping_key, const uint8_t* cipher,
                                              uint32_t cipher_len, uint8_t* data_iv, uint8_t* data_key,
                                              uint8_t* mac_key, uint32_t* head_size) {
  return ASDKAnalysisCWK(device, hk_mode, wrapping_key, cipher, cipher_len, data_iv, data_key, mac_key,
                         head_size, nullptr);
}

int CipProcV2_ASDK_AnalysisLWK(const device_record* device, const uint8_t* head, uint32_t head_len,
                               uint8_t* data_iv, uint8_t* data_key, uint8_t* mac_key, uint32_t* head_size) {
  return ASDKAnalysisLWK(device, head, head_len, data_iv, data_key, mac_key, head_size, nullptr);
}

int CipProcV2_ASDK_AnalysisMWK(const device_record* device, const uint8_t* head, uint32_t head_len,
                               const uint8_t* sk_store, uint32_t sk_store_len, uint8_t* data_iv,
                               uint8_t* data_key, uint8_t* mac_key) {
  return ASDKAnalysisMWK(device, head, head_len, sk_store, sk_store_len, data_iv, data_key, mac_key, nullptr);
}

int CipProcV2_ASDK_FromCWKToLWK(const device_record* device, uint8_t hk_mode, const uint8_t* wrapping_key,
                                const uint8_t* head, uint32_t head_len, uint8_t* out, uint32_t* out_len) {
  return Convert(OpenCwk(device, hk_mode, wrapping_key, head, head_len), MakeLwk(device, out, out_len));
}

int CipProcV2_ASDK_FromCWKToCWK(const device_record* device, uint8_t old_hk_mode,
                                const uint8_t* old_wrapping_key, const uint8_t* head, uint32_t head_len,
                                uint8_t hk_mode, const uint8_t* wrapping_key, uint8_t key_kind,
                                const uint8_t* key_version, const uint8_t* index, uint32_t index_len,
                                const uint8_t* sequence, uint8_t* out, uint32_t* out_len) {
  return Convert(OpenCwk(device, old_hk_mode, old_wrapping_key, head, head_len),
                 MakeCwk(device, hk_mode, wrapping_key, key_kind, key_version, index, index_len, sequence,
                         out, out_len));
}

int CipProcV2_ASDK_FromCWKToMWK(const device_record* device, uint8_t hk_mode, const uint8_t* wrapping_key,
                                const uint8_t* head, uint32_t head_len, const uint8_t* cert_pair,
                                uint32_t cert_pair_len, uint8_t* out, uint32_t* out_len) {
  return Convert(OpenCwk(device, hk_mode, wrapping_key, head, head_len),
                 MakeMwk(device, cert_pair, cert_pair_len, out, out_len));
}

int CipProcV2_ASDK_FromLWKToCWK(const device_record* device, const uint8_t* head, uint32_t head_len,
                                uint8_t hk_mode, const uint8_t* wrapping_key, uint8_t key_kind,
                                const uint8_t* key_version, const uint8_t* index, uint32_t index_len,
                                const uint8_t* sequence, uint8_t* out, uint32_t* out_len) {
  return Convert(OpenLwk(device, head, head_len),
                 MakeCwk(device, hk_mode, wrapping_key, key_kind, key_version, index, index_len, sequence,
                         out, out_len));
}

int CipProcV2_ASDK_FromLWKToMWK(const device_record* device, const uint8_t* head, uint32_t head_len,
                                const uint8_t* cert_pair, uint32_t cert_pair_len, uint8_t* out,
                                uint32_t* out_len) {
  return Convert(OpenLwk(device, head, head_len), MakeMwk(device, cert_pair, cert_pair_len, out, out_len));
}

int CipProcV2_ASDK_FromMWKToLWK(const device_record* device, const uint8_t* sk_store, uint32_t sk_store_len,
                                const uint8_t* head, uint32_t head_len, uint8_t* out, uint32_t* out_len) {
  return Convert(OpenMwk(device, sk_store, sk_store_len, head, head_len), MakeLwk(device, out, out_len));
}

int CipProcV2_ASDK_FromMWKToCWK(const device_record* device, const uint8_t* sk_store, uint32_t sk_store_len,
                                const uint8_t* head, uint32_t head_len, uint8_t hk_mode,
                                const uint8_t* wrapping_key, uint8_t key_kind, const uint8_t* key_version,
                                const uint8_t* index, uint32_t index_len, const uint8_t* sequence,
                                uint8_t* out, uint32_t* out_len) {
  return Convert(OpenMwk(device, sk_store, sk_store_len, head, head_len),
                 MakeCwk(device, hk_mode, wrapping_key, key_kind, key_version, index, index_len, sequence,
                         out, out_len));
}

int CipProcV2_ASDK_FromMWKToMWK(const device_record* device, const uint8_t* sk_store, uint32_t sk_store_len,
                                const uint8_t* head, uint32_t head_len, const uint8_t* cert_pair,
                                uint32_t cert_pair_len, uint8_t* out, uint32_t* out_len) {
  return Convert(OpenMwk(device, sk_store, sk_store_len, head, head_len),
                 MakeMwk(device, cert_pair, cert_pair_len, out, out_len));
}

int CipProcV2_AKDC_ComInfoEnc_GenKeyHead(uint32_t slot, const uint8_t* wrapping_key, uint8_t key_kind,
                                         const uint8_t* key_version, const uint8_t* index, uint32_t index_len,
                                         uint8_t* out, uint32_t* out_len, uint8_t* data_iv, uint8_t* data_key,
                                         uint8_t* mac_key) {
  const uint8_t no_sequence[4] = {};
  return OnCentre(slot, wrapping_key, data_key, mac_key, [&](const uint8_t* key) {
    return CipProcV2_ASDK_ComInfoEnc_GenKeyHead(nullptr, kKeyModeRaw, key, key_kind, key_version, index,
                                                index_len, no_sequence, out, out_len, data_iv, data_key,
                                                mac_key);
  });
}

int CipProcV2_AKDC_ComInfoDec_AnalysisKeyHead(uint32_t slot, const uint8_t* wrapping_key,
                                              const uint8_t* cipher, uint32_t cipher_len, uint8_t* data_iv,
                                              uint8_t* data_key, uint8_t* mac_key, uint32_t* head_size) {
  return OnCentre(slot, wrapping_key, data_key, mac_key, [&](const uint8_t* key) {
    return CipProcV2_ASDK_ComInfoDec_AnalysisKeyHead(nullptr, kKeyModeRaw, key, cipher, cipher_len, data_iv,
                                                     data_key, mac_key, head_size);
  });
}
