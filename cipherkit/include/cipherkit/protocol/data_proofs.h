// Proofs over a 32-byte value, usually a digest: the Rmac block ("MAC", 60 bytes) under a device's
// Rmac key, and the centre's signature RSign ("E2S", 112 bytes).
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"
#include "cipherkit/records.h"

namespace cipherkit {
constexpr uint32_t kRmacSize = 60;
constexpr uint32_t kRSignSize = 112;
}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

int CipProcV2_ASDK_GenRmac(const device_record* device, const uint8_t* value, uint8_t* out,
                           uint32_t* out_len);
int CipProcV2_ASDK_VerifyRmac(const device_record* device, const uint8_t* value, const uint8_t* block,
                              uint32_t block_len);
/// `rmac_key` is in KEK form.
int CipProcV2_AKDC_GenRmac(uint32_t slot, const uint8_t* id, const uint8_t* rmac_key, const uint8_t* value,
                           uint8_t* out, uint32_t* out_len);
int CipProcV2_AKDC_VerifyRmac(uint32_t slot, const uint8_t* id, const uint8_t* rmac_key, const uint8_t* value,
                              const uint8_t* block, uint32_t block_len);

/// Against the device's stored centre sign certificate.
int CipProcV2_ASDK_VerifyRSign(const device_record* device, const uint8_t* value, const uint8_t* rsign,
                               uint32_t rsign_len);
int CipProcV2_AKDC_GenRSign(uint32_t slot, const cert_record* signer, const uint8_t* value, uint8_t* out,
                            uint32_t* out_len);
int CipProcV2_AKDC_VerifyRSign(uint32_t slot, const cert_record* signer, const uint8_t* value,
                               const uint8_t* rsign, uint32_t rsign_len);

CIPHERKIT_END_EXPORTS
