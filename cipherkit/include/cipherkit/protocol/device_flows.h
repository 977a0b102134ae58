// The device's side of activation, channel consultation, key call and remote destroy.
// An answer changes the device record only after all its checks have passed. The status byte of an
// answer is left to the caller. `request_number` may be null.
#pragma once

#include <cstdint>

#include "cipherkit/linkage.h"
#include "cipherkit/records.h"

/// The temporary key pairs of a channel request, kept until its answer.
struct consult_scratch {
  uint8_t ek_private_key[32];
  ecc_public_key ek_public_key;
  uint8_t ak_private_key[32];
  ecc_public_key ak_public_key;
};

namespace cipherkit {
/// The mode of an activation request, and the form of its answer.
enum ActivationForm : uint8_t { kNewKeys = 1, kRenewal = 2 };
enum VersionRequest : uint8_t { kCurrentVersion = 1, kNamedVersion = 2 };
}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

/// Only the control thread touches it.
extern consult_scratch g_ConsultTemp;

/// Writes `caller_info_len` + 296 bytes and clears the record's user. kNewKeys also replaces its
/// private keys, `kpk` and 64-byte `quvid`.
int CipProcV2_ASDK_ActReq(uint8_t mode, const uint8_t* quvid, const uint8_t* tid, const uint8_t* uid,
                          const uint8_t* caller_info, uint32_t caller_info_len, uint8_t* out,
                          uint32_t* out_len, device_record* device);
/// -443 for another device's answer, and for a renewal of a record that was never activated.
int CipProcV2_ASDK_ActAck(const uint8_t* answer, uint32_t len, device_record* device);

/// Writes 696 bytes.
int CipProcV2_ASDK_ConsultReq(const device_record* device, const uint8_t* channel_version, uint8_t* out,
                              uint32_t* out_len, consult_scratch* scratch);
int CipProcV2_ASDK_ConsultAck(const device_record* device, const consult_scratch* scratch,
                              const uint8_t* answer, uint32_t len, protected_key* ek, protected_key* ak,
                              protected_key* ulpk);

/// Writes `index_len` + 56 bytes.
int CipProcV2_ASDK_KeyCallReq(const device_record* device, const uint8_t* request_number, uint8_t key_kind,
                              uint8_t version_request, const uint8_t* wanted_version, const uint8_t* index,
                              uint32_t index_len, const uint8_t* channel_version, const protected_key* ak,
                              uint8_t* out, uint32_t* out_len);
int CipProcV2_ASDK_KeyCallAck(const device_record* device, const uint8_t* answer, uint32_t len,
                              const protected_key* ek, const protected_key* ak, protected_key* key);
int ASDKDownKeyAndLocalEncV2(const device_record* device, const uint8_t* transport_key,
                             const down_key_block* block, protected_key* key);

/// The caller checks the version and type bytes.
int CipProcV2_ASDK_Destroy_cmd_Verify(const device_record* device, const uint8_t* command, uint32_t len);
/// Writes 52 bytes. `destroy_mode` is 1 for local, 2 for remote.
int CipProcV2_ASDK_Get_Destroy_Report(const device_record* device, uint8_t destroy_mode, uint8_t* out,
                                      uint32_t* out_len);

/// The emergency key of a key index. 1: shorter than its length field says; 2: an empty index.
int CipProcV2_ASDK_GenBakKey(const device_record* device, const uint8_t* index, uint32_t index_len,
                             uint8_t* key16);
int CipProc_ASDK_GenBakKey(const device_record* device, const uint8_t* index, uint32_t index_len,
                           uint8_t* key16);

// Version 1. A code only names the step that failed; 200 is a message too long or too short.

/// Writes `caller_info_len` + 288 bytes.
int CipProc_ASDK_ActReq(uint8_t mode, const uint8_t* quvid, const uint8_t* uid, const uint8_t* caller_info,
                        uint32_t caller_info_len, uint8_t* out, uint32_t* out_len, device_record* device);
int CipProc_ASDK_ActAck(const uint8_t* answer, uint32_t len, device_record* device);
/// Writes 520 bytes.
int CipProc_ASDK_ConsultReq(const device_record* device, const uint8_t* channel_version, uint8_t* out,
                            uint32_t* out_len, consult_scratch* scratch);
int CipProc_ASDK_ConsultAck(const device_record* device, const consult_scratch* scratch,
                            const uint8_t* answer, uint32_t len, protected_key* ek, protected_key* ak,
                            protected_key* ulpk);
/// Writes `index_len` + 48 bytes.
int CipProc_ASDK_KeyCallReq(const device_record* device, const uint8_t* request_number, uint8_t key_kind,
                            uint8_t version_request, const uint8_t* wanted_version, const uint8_t* index,
                            uint32_t index_len, const uint8_t* channel_version, const protected_key* ak,
                            uint8_t* out, uint32_t* out_len);
int CipProc_ASDK_KeyCallAck(const device_record* device, const uint8_t* answer, uint32_t len,
                            const protected_key* ek, const protected_key* ak, protected_key* key);
int ASDKDownKeyAndLocalEnc(const device_record* device, const uint8_t* transport_key,
                           const down_key_block* block, protected_key* key);
int CipProc_ASDK_Destroy_cmd_Verify(const device_record* device, const uint8_t* command, uint32_t len);
/// Writes 40 bytes.
int CipProc_ASDK_Get_Destroy_Report(const device_record* device, uint8_t destroy_mode, uint8_t* out,
                                    uint32_t* out_len);

CIPHERKIT_END_EXPORTS
